/*
 * Turns components and whole object trees into JSON by running each component's fields() with a
 * visitor that writes the values out. The visitor keeps two positions: target_, the JSON object
 * that named fields go into, and elem_, the list slot that a field named "" fills. list() and
 * record() move these and put them back, which lets lists and records nest. dumpObject() adds the
 * object's own data and recurses through its children.
 */
#include "engine/data/FieldDump.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

using nlohmann::json;

namespace {

// The shortest decimal that reads back as the same float, so 0.1f dumps as 0.1.
double shortest(float f) {
  char b[32];
  // Nine significant digits are enough for any finite float, so the loop ends with a usable text.
  // 0.1f passes at six digits; 1.0f / 3 needs eight, giving 0.33333334.
  for (int p = 6; p <= 9; ++p) {
    std::snprintf(b, sizeof b, "%.*g", p, static_cast<double>(f));
    if (std::strtof(b, nullptr) == f) break;
  }
  return std::strtod(b, nullptr);
}

json vec(const float* v, int n) {
  json a = json::array();
  for (int i = 0; i < n; ++i) a.push_back(shortest(v[i]));
  return a;
}

class DumpFields final : public Fields {
 public:
  explicit DumpFields(json& out) : target_(&out) {}

  void value(const char* n, int& v, const FieldLimits&) override { slot(n) = v; }
  void value(const char* n, float& v, const FieldLimits&) override { slot(n) = shortest(v); }
  void value(const char* n, bool& v, const FieldLimits&) override { slot(n) = v; }
  void value(const char* n, std::string& v, const FieldLimits&) override { slot(n) = v; }
  void value(const char* n, glm::vec2& v, const FieldLimits&) override { slot(n) = vec(&v.x, 2); }
  void value(const char* n, glm::vec3& v, const FieldLimits&) override { slot(n) = vec(&v.x, 3); }
  void value(const char* n, glm::vec4& v, const FieldLimits&) override { slot(n) = vec(&v.x, 4); }
  void object(const char* n, Ref<GameObject>& r, const FieldLimits&) override {
    json& s = slot(n);
    s = r ? json(referenceText(*r)) : json(nullptr);
  }
  void component(const char* n, ComponentRefAccess& a, const FieldLimits&) override {
    json& s = slot(n);
    const Component* c = a.get();
    s = c ? json(referenceText(c->gameObject()) + ":" + c->typeName()) : json(nullptr);
  }
  void list(const char* n, ListAccess& l, const FieldLimits&) override {
    json& arr = slot(n);
    arr = json::array();
    // The array gets its full length first: a push_back after elem_ was set could move the
    // elements and leave it dangling.
    for (size_t i = 0; i < l.size(); ++i) arr.push_back(nullptr);
    json* saved = elem_;
    for (size_t i = 0; i < l.size(); ++i) {
      elem_ = &arr[i];
      l.element(i, *this);
    }
    elem_ = saved;
  }
  void record(const char* n, RecordAccess& r, const FieldLimits&) override {
    json& o = slot(n);
    o = json::object();
    json* savedTarget = target_;
    json* savedElem = elem_;
    target_ = &o;
    // With elem_ still set, a field named "" inside the record would overwrite the record itself.
    elem_ = nullptr;
    r.visit(*this);
    target_ = savedTarget;
    elem_ = savedElem;
  }

 private:
  // Fields named "" are list elements.
  json& slot(const char* n) { return *n || !elem_ ? (*target_)[n] : *elem_; }
  json* target_;
  json* elem_ = nullptr;
};

}  // namespace

std::string referenceText(const GameObject& o) { return (o.isTemplate() ? "#" : "@") + o.path(); }

json dumpFields(const Component& c) {
  json out = json::object();
  DumpFields d(out);
  // fields() is the one list for reading and writing; this visitor only reads.
  const_cast<Component&>(c).fields(d);
  return out;
}

json dumpObject(const GameObject& o) {
  json j;
  j["name"] = o.name;
  j["tag"] = o.tag;
  j["layer"] = o.layer;
  j["active"] = o.activeSelf();
  j["position"] = vec(&o.transform.localPosition().x, 3);
  // Kept in a named variable because vec() needs the address of its first component.
  const glm::vec3 e = o.transform.localEulerAngles();
  j["rotation"] = vec(&e.x, 3);
  j["scale"] = vec(&o.transform.localScale().x, 3);
  json comps = json::array();
  for (const auto& c : o.components()) {
    json cj = dumpFields(*c);
    // Added after the fields, so these two replace any field of the same name; FieldReader accepts
    // both keys beside a component's own fields.
    cj["type"] = c->typeName();
    cj["enabled"] = c->enabled();
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  json children = json::array();
  for (const Transform* t : o.transform.children()) children.push_back(dumpObject(t->gameObject()));
  j["children"] = std::move(children);
  return j;
}

}  // namespace eng
