/*
 * Fills a component from JSON by letting its fields() call back one reader method per field. Each
 * method looks up its value, checks the kind, stores it and reports problems to the sink without
 * stopping, so one read can report several. An absent field keeps the value the component already
 * had; a number out of range is reported but still stored. ctx_ holds the open records and counts
 * the members taken, path_ names the current place, and elem_ answers for the field named ""
 * inside a list; all three are restored on leaving a record or list.
 */
#include "engine/data/FieldReader.h"

#include "engine/data/ValueReaders.h"
#include "engine/scene/GameObject.h"

namespace eng::data {

namespace {

using Kind = JsonTree::Kind;

// A limit counts as declared when it is tighter than the default; one set equal to the default
// looks unset.
bool hasMin(const FieldLimits& l) { return l.min > FieldLimits{}.min; }
bool hasMax(const FieldLimits& l) { return l.max < FieldLimits{}.max; }

// The names a record declares, for the message about a field it does not have.
class FieldNames final : public Fields {
 public:
  // Lists and records add just their own name and are not entered, so the message covers one
  // level.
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

}  // namespace

void FieldReader::read(Component& c, const Node& data, std::string_view path) {
  path_.assign(path);
  readRecord(
      data, c.typeName(), [&](Fields& f) { c.fields(f); }, true);
}

void FieldReader::value(const char* n, int& v, const FieldLimits& lim) {
  double got = 0;
  // got carries the number to the range test in scalar(); a double holds an int or a float
  // exactly.
  scalar(n, lim, got, [&](const Node& j) {
    std::string e = readInt(tree_, j, v);
    got = v;
    return e;
  });
}

void FieldReader::value(const char* n, float& v, const FieldLimits& lim) {
  double got = 0;
  scalar(n, lim, got, [&](const Node& j) {
    std::string e = readFloat(tree_, j, v);
    got = v;
    return e;
  });
}

void FieldReader::value(const char* n, bool& v, const FieldLimits& lim) {
  const Node* j = find(n);
  if (!j) return missing(n, lim);
  if (j->kind != Kind::Bool) return wrong(n, "true or false, got " + describe(tree_, *j));
  v = j->boolean;
}

void FieldReader::value(const char* n, std::string& v, const FieldLimits& lim) {
  const Node* j = find(n);
  if (!j) return missing(n, lim);
  if (j->kind != Kind::String) return wrong(n, "a string, got " + describe(tree_, *j));
  v.assign(tree_.str(*j));
}

void FieldReader::value(const char* n, glm::vec4& v, const FieldLimits& lim) {
  const Node* j = find(n);
  if (!j) return missing(n, lim);
  glm::vec4 c;
  if (std::string e = readColor(tree_, *j, c); !e.empty()) return wrong(n, e);
  // Colours are 0..1 unless the field declares its own range.
  FieldLimits range = limits(n, lim);
  // Only the undeclared side is filled in: a field with just a maximum of 4 is checked against 0
  // to 4.
  if (!hasMin(range)) range.min = 0;
  if (!hasMax(range)) range.max = 1;
  // Checks just the components written in the list; a colour given in another form is not
  // range-checked.
  if (j->kind == Kind::Array)
    for (size_t i = 0; i < tree_.size(*j); ++i) inRange(n, static_cast<int>(i), c[static_cast<int>(i)], range);
  v = c;
}

void FieldReader::list(const char* n, ListAccess& l, const FieldLimits& lim) {
  const Node* j = find(n);
  const FieldLimits L = limits(n, lim);
  if (!j) {
    // With the field absent, the list the component started with counts: three default entries
    // satisfy a minCount of 2.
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
  // A list may sit inside a list, so the outer element and limits are kept for the way back.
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
  // path_ is back at the list itself here, so n must not be added again.
  if (count < L.minCount) sink_.add(path_, "has " + entries(count) + ", needs at least " + std::to_string(L.minCount));
  path_.resize(keep);
}

void FieldReader::record(const char* n, RecordAccess& r, const FieldLimits& lim) {
  const Node* j = find(n);
  if (!j) return missing(n, lim);
  if (j->kind != Kind::Object) return wrong(n, "an object, got " + describe(tree_, *j));
  const size_t keep = enter(n);
  readRecord(
      *j, "this record", [&](Fields& f) { r.visit(f); }, false);
  path_.resize(keep);
}

void FieldReader::object(const char* n, Ref<GameObject>& r, const FieldLimits& lim) {
  std::string text;
  bool present = false;
  GameObject* o = target(n, lim, text, present);
  // A found object is stored, a null or unresolved reference clears the field, and an absent or
  // wrongly typed one leaves it as it was.
  if (o)
    r = o->ref();
  else if (present)
    r.reset();
}

void FieldReader::component(const char* n, ComponentRefAccess& a, const FieldLimits& lim) {
  std::string text;
  bool present = false;
  GameObject* o = target(n, lim, text, present);
  if (!o) {
    if (present) a.set(nullptr);
    return;
  }
  // set() doubles as the type test, so the first component it accepts wins when the object has
  // several of that type.
  for (const auto& c : o->components())
    if (a.set(c.get())) return;
  sink_.add(here(n), "\"" + text + "\" has no " + a.typeName() + " component");
}

// Visits one record, then looks for members no field took. For a component with the one field
// speed and the keys type, enabled, speed and sped, matched is 1, and type and enabled add 2. That
// makes 3 of 4 members, so the second pass runs and reports sped.
template <class F>
void FieldReader::readRecord(const Node& data, const char* owner, F&& visit, bool isComponent) {
  ctx_.push_back({&data, 0});
  const Node* savedElem = elem_;
  // An element of an enclosing list must not answer for a field named "" inside this record.
  elem_ = nullptr;
  visit(static_cast<Fields&>(*this));
  elem_ = savedElem;
  size_t taken = ctx_.back().matched;
  ctx_.pop_back();
  if (isComponent) taken += (tree_.find(data, "type") ? 1 : 0) + (tree_.find(data, "enabled") ? 1 : 0);
  // Equal counts mean nothing is left over, so the names are gathered only when there is something
  // to report.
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

template <class Read>
void FieldReader::scalar(const char* n, const FieldLimits& lim, double& value, Read&& read) {
  const Node* j = find(n);
  if (!j) return missing(n, lim);
  if (std::string e = read(*j); !e.empty()) return wrong(n, e);
  inRange(n, -1, value, limits(n, lim));
}

void FieldReader::vec(const char* n, float* v, size_t count, const FieldLimits& lim) {
  const Node* j = find(n);
  if (!j) return missing(n, lim);
  // Read into tmp first so that a bad list leaves v untouched; its size limits count to 3.
  float tmp[3];
  if (std::string e = readVec(tree_, *j, tmp, count); !e.empty()) return wrong(n, e);
  const FieldLimits& l = limits(n, lim);
  for (size_t i = 0; i < count; ++i) {
    inRange(n, static_cast<int>(i), tmp[i], l);
    v[i] = tmp[i];
  }
}

// Field n of the current record, or the current list element for "", or null when absent.
const JsonTree::Node* FieldReader::find(const char* n) {
  // List elements are not members of the record, so they leave matched alone.
  if (!*n) return elem_;
  Ctx& c = ctx_.back();
  const Node* j = tree_.find(*c.data, n);
  // Counted before the kind is checked, so a value of the wrong kind is not also reported as an
  // unknown field.
  if (j) ++c.matched;
  return j;
}

std::string FieldReader::here(std::string_view n) const {
  if (n.empty()) return path_;
  std::string p = path_;
  p += '/';
  p += n;
  return p;
}

// Returns the length to cut path_ back to. For "" nothing is added, since list() has already put
// the index there.
size_t FieldReader::enter(const char* n) {
  const size_t keep = path_.size();
  if (*n) {
    path_ += '/';
    path_ += n;
  }
  return keep;
}

void FieldReader::missing(const char* n, const FieldLimits& lim) {
  if (lim.required) sink_.add(here(n), "missing required field");
}

void FieldReader::wrong(const char* n, const std::string& expected) { sink_.add(here(n), "expected " + expected); }

// Component `index` of a vector value, or the value itself for index < 0.
void FieldReader::inRange(const char* n, int index, double v, const FieldLimits& l) {
  // Both ends are allowed. A 3 as the second colour component with a maximum of 1 is reported at
  // index 1 as above the maximum.
  if (v >= l.min && v <= l.max) return;
  std::string p = here(n);
  if (index >= 0) appendIndex(p, static_cast<size_t>(index));
  sink_.add(p,
            v < l.min ? num(v) + " is below the minimum " + num(l.min) : num(v) + " is above the maximum " + num(l.max));
}

GameObject* FieldReader::target(const char* n, const FieldLimits& lim, std::string& text, bool& present) {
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
  // Set before resolving, so that a path which names no object still clears the caller's field.
  present = true;
  text = tree_.str(*j);
  std::string error;
  GameObject* o = paths_.resolve(text, error);
  if (!o) sink_.add(here(n), error);
  return o;
}

}  // namespace eng::data
