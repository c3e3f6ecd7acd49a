#include "engine/data/SceneLoader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/data/JsonTree.h"

namespace eng {

namespace {

using Tree = data::JsonTree;
using Node = Tree::Node;
using Kind = Tree::Kind;

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The shortest decimal that reads back as the same double.
std::string exact(double v) {
  char b[40];
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(b, sizeof b, "%.*g", p, v);
    if (std::strtod(b, nullptr) == v) break;
  }
  return b;
}

// A value as a message shows it: short strings and scalars in full, containers by kind.
std::string describe(const Tree& t, const Node& n) {
  switch (n.kind) {
    case Kind::Object:
      return "an object";
    case Kind::Array:
      return "a list";
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return n.boolean ? "true" : "false";
    case Kind::Int:
      return std::to_string(n.integer);
    case Kind::Float:
      return exact(n.number);
    case Kind::String: {
      const std::string_view s = t.str(n);
      return s.size() <= 40 ? "\"" + std::string(s) + "\"" : "\"" + std::string(s.substr(0, 37)) + "...\"";
    }
  }
  return {};
}

std::string entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

bool hasMin(const FieldLimits& l) { return l.min > FieldLimits{}.min; }
bool hasMax(const FieldLimits& l) { return l.max < FieldLimits{}.max; }

void appendIndex(std::string& s, size_t i) {
  char b[24];
  char* p = b + sizeof b;
  do {
    *--p = static_cast<char>('0' + i % 10);
    i /= 10;
  } while (i);
  *--p = '/';
  s.append(p, static_cast<size_t>(b + sizeof b - p));
}

// Collects problem lines, "FILE: json/path: what is wrong".
struct Sink {
  const std::string* file;
  std::vector<std::string>* lines;
  void add(const std::string& path, const std::string& msg) const {
    lines->push_back(*file + ": " + path + ": " + msg);
  }
  size_t count() const { return lines->size(); }
};

// Scalar readers: an empty string means the value was taken, else it says what was expected.
std::string readInt(const Tree& t, const Node& j, int& out) {
  if (j.kind == Kind::Int) {
    if (j.integer < INT_MIN || j.integer > INT_MAX) return "a whole number in the int range, got " + describe(t, j);
    out = static_cast<int>(j.integer);
    return {};
  }
  if (j.kind == Kind::Float && std::floor(j.number) == j.number) {
    if (j.number < INT_MIN || j.number > INT_MAX) return "a whole number in the int range, got " + describe(t, j);
    out = static_cast<int>(j.number);
    return {};
  }
  return "a whole number, got " + describe(t, j);
}

bool isNumber(const Node& j) { return j.kind == Kind::Int || j.kind == Kind::Float; }
float toFloat(const Node& j) {
  return j.kind == Kind::Int ? static_cast<float>(j.integer) : static_cast<float>(j.number);
}

std::string readFloat(const Tree& t, const Node& j, float& out) {
  if (!isNumber(j)) return "a number, got " + describe(t, j);
  out = toFloat(j);
  return {};
}

std::string readVec(const Tree& t, const Node& j, float* out, size_t n) {
  static const char* const shapes[] = {"", "", "[x, y]", "[x, y, z]"};
  if (j.kind == Kind::Array && t.size(j) == n) {
    for (size_t i = 0; i < n; ++i) {
      const Node& e = t.at(j, i);
      if (!isNumber(e))
        return std::string(shapes[n]) + " (numbers), got " + describe(t, e) + " at " + std::to_string(i);
      out[i] = toFloat(e);
    }
    return {};
  }
  return std::string(shapes[n]) + ", got " + describe(t, j);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
std::string readColor(const Tree& t, const Node& j, glm::vec4& out) {
  const std::string expected = "a colour [r, g, b, a] or \"#RRGGBB[AA]\", got ";
  if (j.kind == Kind::Array && (t.size(j) == 3 || t.size(j) == 4)) {
    glm::vec4 c(1.f);
    for (size_t i = 0; i < t.size(j); ++i) {
      if (!isNumber(t.at(j, i))) return expected + describe(t, j);
      c[static_cast<int>(i)] = toFloat(t.at(j, i));
    }
    out = c;
    return {};
  }
  if (j.kind == Kind::String) {
    const std::string_view s = t.str(j);
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      glm::vec4 c(1.f);
      for (size_t i = 1; i < s.size(); i += 2) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return expected + describe(t, j);
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.f;
      }
      out = c;
      return {};
    }
  }
  return expected + describe(t, j);
}

// The names a record declares, for the message about a field it does not have.
class FieldNames final : public Fields {
 public:
  std::vector<std::string> names;
  void value(const char* n, int&, const FieldLimits&) override { names.emplace_back(n); }
  void value(const char* n, float&, const FieldLimits&) override { names.emplace_back(n); }
  void value(const char* n, bool&, const FieldLimits&) override { names.emplace_back(n); }
  void value(const char* n, std::string&, const FieldLimits&) override { names.emplace_back(n); }
  void value(const char* n, glm::vec2&, const FieldLimits&) override { names.emplace_back(n); }
  void value(const char* n, glm::vec3&, const FieldLimits&) override { names.emplace_back(n); }
  void value(const char* n, glm::vec4&, const FieldLimits&) override { names.emplace_back(n); }
  void object(const char* n, Ref<GameObject>&, const FieldLimits&) override { names.emplace_back(n); }
  void component(const char* n, ComponentRefAccess&, const FieldLimits&) override { names.emplace_back(n); }
  void list(const char* n, ListAccess&, const FieldLimits&) override { names.emplace_back(n); }
  void record(const char* n, RecordAccess&, const FieldLimits&) override { names.emplace_back(n); }
  bool has(std::string_view k) const {
    for (const auto& s : names)
      if (s == k) return true;
    return false;
  }
  std::string text() const {
    if (names.empty()) return "no fields";
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) s += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return s;
  }
};

struct PathEntry {
  GameObject* obj = nullptr;
  int count = 0;
};

class Build;

// Reads one component's fields from its JSON object through the component's fields() visitor.
// path_ is the JSON path of the record (or list element) being read; a field's own path is
// built only when there is something to report.
class ApplyFields final : public Fields {
 public:
  ApplyFields(const Build& b, const Tree& t, const Sink& s) : build_(b), tree_(t), sink_(s) {}

  void read(Component& c, const Node& data, std::string_view path) {
    path_.assign(path);
    readRecord(
        data, c.typeName(), [&](Fields& f) { c.fields(f); }, true);
  }

  void value(const char* n, int& v, const FieldLimits& lim) override {
    scalar(
        n, lim, [&](const Node& j) { return readInt(tree_, j, v); }, [&] { return static_cast<double>(v); });
  }
  void value(const char* n, float& v, const FieldLimits& lim) override {
    scalar(
        n, lim, [&](const Node& j) { return readFloat(tree_, j, v); }, [&] { return static_cast<double>(v); });
  }
  void value(const char* n, bool& v, const FieldLimits& lim) override {
    const Node* j = find(n);
    if (!j) return missing(n, lim);
    if (j->kind != Kind::Bool) return wrong(n, "true or false, got " + describe(tree_, *j));
    v = j->boolean;
  }
  void value(const char* n, std::string& v, const FieldLimits& lim) override {
    const Node* j = find(n);
    if (!j) return missing(n, lim);
    if (j->kind != Kind::String) return wrong(n, "a string, got " + describe(tree_, *j));
    v.assign(tree_.str(*j));
  }
  void value(const char* n, glm::vec2& v, const FieldLimits& lim) override { vec(n, &v.x, 2, lim); }
  void value(const char* n, glm::vec3& v, const FieldLimits& lim) override { vec(n, &v.x, 3, lim); }
  void value(const char* n, glm::vec4& v, const FieldLimits& lim) override {
    const Node* j = find(n);
    if (!j) return missing(n, lim);
    glm::vec4 c;
    if (std::string e = readColor(tree_, *j, c); !e.empty()) return wrong(n, e);
    // Colours are 0..1 unless the field declares its own range.
    FieldLimits range = limits(n, lim);
    if (!hasMin(range)) range.min = 0;
    if (!hasMax(range)) range.max = 1;
    if (j->kind == Kind::Array)
      for (size_t i = 0; i < tree_.size(*j); ++i) inRange(n, static_cast<int>(i), c[static_cast<int>(i)], range);
    v = c;
  }

  void object(const char* n, Ref<GameObject>& r, const FieldLimits& lim) override;
  void component(const char* n, ComponentRefAccess& a, const FieldLimits& lim) override;

  void list(const char* n, ListAccess& l, const FieldLimits& lim) override {
    const Node* j = find(n);
    const FieldLimits L = limits(n, lim);
    if (!j) {
      if (L.required)
        sink_.add(here(n), "missing required field");
      else if (l.size() < L.minCount)
        sink_.add(here(n), "missing (needs at least " + entries(L.minCount) + ")");
      return;
    }
    if (j->kind != Kind::Array) return wrong(n, "a list, got " + describe(tree_, *j));
    const size_t count = tree_.size(*j);
    l.resize(count);
    const size_t keep = enter(n);
    const Node* savedElem = elem_;
    const FieldLimits savedLim = elemLim_;
    // Numbers in a list take the list's range.
    elemLim_ = FieldLimits{.min = L.min, .max = L.max};
    const size_t base = path_.size();
    for (size_t i = 0; i < count; ++i) {
      appendIndex(path_, i);
      elem_ = &tree_.at(*j, i);
      l.element(i, *this);
      path_.resize(base);
    }
    elem_ = savedElem;
    elemLim_ = savedLim;
    if (count < L.minCount)
      sink_.add(path_, "has " + entries(count) + ", needs at least " + std::to_string(L.minCount));
    path_.resize(keep);
  }

  void record(const char* n, RecordAccess& r, const FieldLimits& lim) override {
    const Node* j = find(n);
    if (!j) return missing(n, lim);
    if (j->kind != Kind::Object) return wrong(n, "an object, got " + describe(tree_, *j));
    const size_t keep = enter(n);
    readRecord(
        *j, "this record", [&](Fields& f) { r.visit(f); }, false);
    path_.resize(keep);
  }

 private:
  struct Ctx {
    const Node* data;
    size_t matched;  // members a field has taken
  };

  template <class F>
  void readRecord(const Node& data, const char* owner, F&& visit, bool isComponent) {
    ctx_.push_back({&data, 0});
    const Node* savedElem = elem_;
    elem_ = nullptr;
    visit(static_cast<Fields&>(*this));
    elem_ = savedElem;
    size_t taken = ctx_.back().matched;
    ctx_.pop_back();
    if (isComponent) taken += (tree_.find(data, "type") ? 1 : 0) + (tree_.find(data, "enabled") ? 1 : 0);
    if (taken == tree_.size(data)) return;
    // Some member was not taken: say which, naming what the record does have.
    FieldNames names;
    visit(static_cast<Fields&>(names));
    for (size_t i = 0; i < tree_.size(data); ++i) {
      const Node& m = tree_.at(data, i);
      const std::string_view k = tree_.key(m);
      if (m.duplicate)
        sink_.add(here(k), "the key appears twice; only the first counts");
      else if (!(isComponent && (k == "type" || k == "enabled")) && !names.has(k))
        sink_.add(here(k), "unknown field; " + std::string(owner) + " has " + names.text());
    }
  }

  // Field n of the current record, or the current list element for "", or null when absent.
  const Node* find(const char* n) {
    if (!*n) return elem_;
    Ctx& c = ctx_.back();
    const Node* j = tree_.find(*c.data, n);
    if (j) ++c.matched;
    return j;
  }
  std::string here(std::string_view n) const {
    if (n.empty()) return path_;
    std::string p = path_;
    p += '/';
    p += n;
    return p;
  }
  size_t enter(const char* n) {
    const size_t keep = path_.size();
    if (*n) {
      path_ += '/';
      path_ += n;
    }
    return keep;
  }
  const FieldLimits& limits(const char* n, const FieldLimits& lim) const { return *n ? lim : elemLim_; }

  void missing(const char* n, const FieldLimits& lim) {
    if (lim.required) sink_.add(here(n), "missing required field");
  }
  void wrong(const char* n, const std::string& expected) { sink_.add(here(n), "expected " + expected); }
  // Component `index` of a vector value, or the value itself for index < 0.
  void inRange(const char* n, int index, double v, const FieldLimits& l) {
    if (v >= l.min && v <= l.max) return;
    std::string p = here(n);
    if (index >= 0) appendIndex(p, static_cast<size_t>(index));
    sink_.add(
        p, v < l.min ? num(v) + " is below the minimum " + num(l.min) : num(v) + " is above the maximum " + num(l.max));
  }

  template <class Read, class Get>
  void scalar(const char* n, const FieldLimits& lim, Read&& read, Get&& get) {
    const Node* j = find(n);
    if (!j) return missing(n, lim);
    if (std::string e = read(*j); !e.empty()) return wrong(n, e);
    inRange(n, -1, get(), limits(n, lim));
  }

  void vec(const char* n, float* v, size_t count, const FieldLimits& lim) {
    const Node* j = find(n);
    if (!j) return missing(n, lim);
    float tmp[3];
    if (std::string e = readVec(tree_, *j, tmp, count); !e.empty()) return wrong(n, e);
    const FieldLimits& l = limits(n, lim);
    for (size_t i = 0; i < count; ++i) {
      inRange(n, static_cast<int>(i), tmp[i], l);
      v[i] = tmp[i];
    }
  }

  // The object a reference field names. present: the field holds null or a reference, so the
  // Ref is to be overwritten (with null when nothing resolves).
  GameObject* target(const char* n, const FieldLimits& lim, std::string& text, bool& present);

  const Build& build_;
  const Tree& tree_;
  const Sink& sink_;
  std::vector<Ctx> ctx_;
  const Node* elem_ = nullptr;
  FieldLimits elemLim_;
  std::string path_;
};

// Reports failed component checks with the path of the record they were made in.
class CheckFields final : public Fields {
 public:
  CheckFields(const Sink& s, std::string& path) : sink_(s), path_(path) {}
  void check(bool ok, const char* name, const std::string& msg) override {
    if (!ok) sink_.add(*name ? path_ + "/" + name : path_, msg);
  }
  void list(const char* n, ListAccess& l, const FieldLimits&) override {
    const size_t keep = enter(n);
    for (size_t i = 0; i < l.size(); ++i) {
      const size_t k = path_.size();
      appendIndex(path_, i);
      l.element(i, *this);
      path_.resize(k);
    }
    path_.resize(keep);
  }
  void record(const char* n, RecordAccess& r, const FieldLimits&) override {
    const size_t keep = enter(n);
    r.visit(*this);
    path_.resize(keep);
  }

 private:
  size_t enter(const char* n) {
    const size_t k = path_.size();
    if (*n) path_ += std::string("/") + n;
    return k;
  }
  const Sink& sink_;
  std::string& path_;
};

// One pass over the file into one scene: create every object and component, then set the fields.
class Build {
 public:
  Build(Scene& s, const ComponentRegistry& types, const Tree& t, Sink sink)
      : scene_(s), types_(types), tree_(t), sink_(sink) {}

  void run() {
    const Node& root = tree_.root();
    if (root.kind != Kind::Object) {
      sink_.add("(top level)", "expected an object with \"templates\" and \"objects\", got " + describe(tree_, root));
      return;
    }
    for (size_t i = 0; i < tree_.size(root); ++i) {
      const Node& m = tree_.at(root, i);
      const std::string k(tree_.key(m));
      if (m.duplicate)
        sink_.add(k, "the key appears twice; only the first counts");
      else if (k != "templates" && k != "objects")
        sink_.add(k, "unknown key; a scene file has \"templates\" and \"objects\"");
    }
    if (const Node* t = tree_.find(root, "templates")) {
      if (t->kind != Kind::Array)
        sink_.add("templates", "expected a list, got " + describe(tree_, *t));
      else
        for (size_t i = 0; i < tree_.size(*t); ++i)
          tree(tree_.at(*t, i), "templates/" + std::to_string(i), nullptr, true, {});
    }
    if (const Node* o = tree_.find(root, "objects"); !o)
      sink_.add("objects", "missing required field");
    else if (o->kind != Kind::Array)
      sink_.add("objects", "expected a list, got " + describe(tree_, *o));
    else
      for (size_t i = 0; i < tree_.size(*o); ++i)
        tree(tree_.at(*o, i), "objects/" + std::to_string(i), nullptr, false, {});

    // All objects exist: fields and references can be set.
    ApplyFields apply(*this, tree_, sink_);
    std::vector<bool> clean(pending_.size(), true);
    std::string path;
    for (size_t i = 0; i < pending_.size(); ++i) {
      const size_t before = sink_.count();
      apply.read(*pending_[i].comp, *pending_[i].data, componentPath(pending_[i], path));
      clean[i] = sink_.count() == before;
    }
    // The components' own checks, on a fully wired scene; skipped where a field was already
    // reported, as they would mostly repeat it.
    for (size_t i = 0; i < pending_.size(); ++i)
      if (clean[i]) {
        CheckFields check(sink_, componentPath(pending_[i], path));
        pending_[i].comp->fields(check);
      }
  }

  // "@Path" (a scene object) or "#Template[/Child]"; null, with error set, when it names nothing.
  GameObject* resolve(std::string_view ref, std::string& error) const {
    const bool sceneRef = !ref.empty() && ref[0] == '@';
    if (!sceneRef && (ref.empty() || ref[0] != '#')) {
      error = "a reference is \"@Path\" for a scene object or \"#Template\" for a template, not \"" + std::string(ref) +
              "\"";
      return nullptr;
    }
    const std::string key(ref.substr(1));
    const auto& mine = sceneRef ? objects_ : templateObjects_;
    auto it = mine.find(key);
    if (it == mine.end()) {
      error = std::string(sceneRef ? "no scene object \"" : "no template \"") + key + "\"";
      if ((sceneRef ? templateObjects_ : objects_).count(key))
        error += sceneRef ? " (a template has that name: \"#" + key + "\")"
                          : " (a scene object has that name: \"@" + key + "\")";
      return nullptr;
    }
    if (it->second.count > 1) {
      error =
          "\"" + std::string(ref) + "\" is ambiguous: " + std::to_string(it->second.count) + " objects have that path";
      return nullptr;
    }
    return it->second.obj;
  }

  size_t objects = 0;
  size_t templates = 0;

 private:
  struct Pending {
    Component* comp;
    const Node* data;
    uint32_t object;  // index into objectPaths_
    uint32_t index;   // in the object's component list
  };

  std::string& componentPath(const Pending& p, std::string& out) const {
    out = objectPaths_[p.object];
    out += "/components";
    appendIndex(out, p.index);
    return out;
  }

  void tree(const Node& j, const std::string& path, GameObject* parent, bool isTemplate,
            const std::string& parentPath) {
    if (j.kind != Kind::Object) {
      sink_.add(path, "expected an object, got " + describe(tree_, j));
      return;
    }
    std::string name;
    if (const Node* n = tree_.find(j, "name"); !n) {
      sink_.add(path, "an object needs a \"name\"");
    } else if (n->kind != Kind::String) {
      sink_.add(path + "/name", "expected a string, got " + describe(tree_, *n));
    } else {
      name = tree_.str(*n);
      if (name.empty() || name.find('/') != std::string::npos)
        sink_.add(path + "/name", "a name must be non-empty and without '/', not \"" + name + "\"");
    }
    GameObject& o = parent       ? scene_.CreateObject(name, &parent->transform)
                    : isTemplate ? scene_.CreateTemplate(name)
                                 : scene_.CreateObject(name);
    ++(isTemplate ? templates : objects);
    const std::string treePath = parentPath.empty() ? name : parentPath + "/" + name;
    PathEntry& e = (isTemplate ? templateObjects_ : objects_)[treePath];
    if (++e.count == 1) e.obj = &o;
    if (isTemplate && !parent && e.count == 2) sink_.add(path + "/name", "another template is named \"" + name + "\"");

    const Node* components = nullptr;
    const Node* children = nullptr;
    for (size_t i = 0; i < tree_.size(j); ++i) {
      const Node& v = tree_.at(j, i);
      const std::string_view k = tree_.key(v);
      std::string err;
      if (v.duplicate) {
        sink_.add(path + "/" + std::string(k), "the key appears twice; only the first counts");
      } else if (k == "name") {
      } else if (k == "components") {
        components = &v;
      } else if (k == "children") {
        children = &v;
      } else if (k == "tag") {
        if (v.kind == Kind::String)
          o.tag = tree_.str(v);
        else
          err = "a string, got " + describe(tree_, v);
      } else if (k == "layer") {
        int layer = 0;
        err = readInt(tree_, v, layer);
        if (err.empty() && (layer < 0 || layer > 31))
          sink_.add(path + "/layer", "layer " + std::to_string(layer) + " is not in 0..31");
        o.layer = layer;
      } else if (k == "active") {
        if (v.kind != Kind::Bool)
          err = "true or false, got " + describe(tree_, v);
        else if (!v.boolean)
          o.SetActive(false);
      } else if (k == "position" || k == "rotation" || k == "scale") {
        glm::vec3 x;
        err = readVec(tree_, v, &x.x, 3);
        if (err.empty()) {
          if (k == "position") o.transform.localPosition = x;
          if (k == "rotation") o.transform.localRotation = QuatFromEuler(x);
          if (k == "scale") o.transform.localScale = x;
        }
      } else {
        sink_.add(
            path + "/" + std::string(k),
            "unknown key; an object has name, tag, layer, active, position, rotation, scale, components and children");
      }
      if (!err.empty()) sink_.add(path + "/" + std::string(k), "expected " + err);
    }

    if (components) {
      if (components->kind != Kind::Array)
        sink_.add(path + "/components", "expected a list, got " + describe(tree_, *components));
      else
        for (size_t i = 0; i < tree_.size(*components); ++i) addComponent(o, tree_.at(*components, i), path, i);
    }
    if (children) {
      if (children->kind != Kind::Array)
        sink_.add(path + "/children", "expected a list, got " + describe(tree_, *children));
      else
        for (size_t i = 0; i < tree_.size(*children); ++i)
          tree(tree_.at(*children, i), path + "/children/" + std::to_string(i), &o, isTemplate, treePath);
    }
  }

  void addComponent(GameObject& o, const Node& c, const std::string& objectPath, size_t index) {
    const auto at = [&](const char* key) {
      std::string p = objectPath + "/components";
      appendIndex(p, index);
      return *key ? p + "/" + key : p;
    };
    if (c.kind != Kind::Object)
      return sink_.add(at(""), "expected a component {\"type\": ...}, got " + describe(tree_, c));
    const Node* t = tree_.find(c, "type");
    if (!t) return sink_.add(at(""), "a component needs a \"type\"");
    if (t->kind != Kind::String) return sink_.add(at("type"), "expected a string, got " + describe(tree_, *t));
    std::unique_ptr<Component> comp = types_.create(tree_.str(*t));
    if (!comp) return sink_.add(at("type"), "unknown component type " + describe(tree_, *t));
    if (const Node* en = tree_.find(c, "enabled")) {
      if (en->kind == Kind::Bool)
        comp->setEnabled(en->boolean);
      else
        sink_.add(at("enabled"), "expected true or false, got " + describe(tree_, *en));
    }
    Component& added = o.addComponent(std::move(comp));
    if (objectPaths_.empty() || objectPaths_.back() != objectPath) objectPaths_.push_back(objectPath);
    pending_.push_back({&added, &c, static_cast<uint32_t>(objectPaths_.size() - 1), static_cast<uint32_t>(index)});
  }

  Scene& scene_;
  const ComponentRegistry& types_;
  const Tree& tree_;
  Sink sink_;
  std::unordered_map<std::string, PathEntry> objects_;
  std::unordered_map<std::string, PathEntry> templateObjects_;
  std::vector<Pending> pending_;
  std::vector<std::string> objectPaths_;  // of objects with components
};

GameObject* ApplyFields::target(const char* n, const FieldLimits& lim, std::string& text, bool& present) {
  const Node* j = find(n);
  present = false;
  if (!j) {
    missing(n, lim);
    return nullptr;
  }
  if (j->kind == Kind::Null) {
    present = true;
    if (lim.required) sink_.add(here(n), "a required reference cannot be null");
    return nullptr;
  }
  if (j->kind != Kind::String) {
    wrong(n, "a reference \"@Path\" or \"#Template\", got " + describe(tree_, *j));
    return nullptr;
  }
  present = true;
  text = tree_.str(*j);
  std::string error;
  GameObject* o = build_.resolve(text, error);
  if (!o) sink_.add(here(n), error);
  return o;
}

void ApplyFields::object(const char* n, Ref<GameObject>& r, const FieldLimits& lim) {
  std::string text;
  bool present = false;
  GameObject* o = target(n, lim, text, present);
  if (o)
    r = o->ref();
  else if (present)
    r.reset();
}

void ApplyFields::component(const char* n, ComponentRefAccess& a, const FieldLimits& lim) {
  std::string text;
  bool present = false;
  GameObject* o = target(n, lim, text, present);
  if (!o) {
    if (present) a.set(nullptr);
    return;
  }
  for (const auto& c : o->components())
    if (a.set(c.get())) return;
  sink_.add(here(n), "\"" + text + "\" has no " + a.typeName() + " component");
}

// "line L, column C" of the byte count at which the parser stopped.
std::string whereInText(const std::string& text, size_t byte) {
  const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string parseReason(const std::string& what) {
  const size_t at = what.find("parse error");
  const size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

LoadResult loadSceneFromString(Scene& scene, const ComponentRegistry& types, const std::string& text,
                               const std::string& label) {
  LoadResult res;
  Tree tree;
  if (Tree::Error e; !tree.parse(text, e)) {
    res.errors.push_back(label + ": " + (e.byte ? whereInText(text, e.byte) : "(top level)") +
                         ": malformed JSON: " + parseReason(e.message));
    return res;
  }
  // Built straight into the scene, unwoken; if anything is wrong it all goes again before
  // anyone has seen it.
  scene.beginLoad();
  Build build(scene, types, tree, Sink{&label, &res.errors});
  build.run();
  if (!res.ok()) {
    scene.abortLoad();
    return res;
  }
  scene.endLoad();
  res.objects = build.objects;
  res.templates = build.templates;
  return res;
}

LoadResult loadScene(Scene& scene, const ComponentRegistry& types, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LoadResult res;
    res.errors.push_back(file + ": cannot be read (" + std::strerror(errno) + ")");
    return res;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return loadSceneFromString(scene, types, text, file);
}

}  // namespace eng
