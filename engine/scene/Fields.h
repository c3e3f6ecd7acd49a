#pragma once
// Data-field reflection: each component lists its fields once in fields(Fields&).
// Visitors (scene loader, template copy, state dump) override what they handle.
#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class GameObject;
class Component;
class Fields;

using Color = glm::vec4;

// A reference to a component of any type, seen through its Ref<T>.
struct ComponentRefAccess {
  virtual ~ComponentRefAccess() = default;
  virtual Component* get() const = 0;
  // False when c is not of the referenced type.
  virtual bool set(Component* c) = 0;
  virtual const char* typeName() const = 0;
};

struct ListAccess {
  virtual ~ListAccess() = default;
  virtual size_t size() const = 0;
  virtual void resize(size_t n) = 0;
  virtual void element(size_t i, Fields& f) = 0;  // visits element i as a field named ""
  // Its elements are plain values (numbers, text, vectors): none can hold a reference.
  virtual bool plain() const { return false; }
};

struct RecordAccess {
  virtual ~RecordAccess() = default;
  virtual void visit(Fields& f) = 0;
};

// Declared limits, checked by the loader before play.
struct FieldLimits {
  double min = -1e300;
  double max = 1e300;
  bool required = false;
  size_t minCount = 0;  // lists
};

template <class T>
concept HasFields = requires(T& t, Fields& f) { t.fields(f); };

template <class T>
concept IsComponentType = std::is_base_of_v<Component, T>;

class Fields {
 public:
  virtual ~Fields() = default;

  virtual void value(const char*, int&, const FieldLimits&) {}
  virtual void value(const char*, float&, const FieldLimits&) {}
  virtual void value(const char*, bool&, const FieldLimits&) {}
  virtual void value(const char*, std::string&, const FieldLimits&) {}
  virtual void value(const char*, glm::vec2&, const FieldLimits&) {}
  virtual void value(const char*, glm::vec3&, const FieldLimits&) {}
  virtual void value(const char*, glm::vec4&, const FieldLimits&) {}
  // "@path" for a scene object, "#name" for a template.
  virtual void object(const char*, Ref<GameObject>&, const FieldLimits&) {}
  virtual void component(const char*, ComponentRefAccess&, const FieldLimits&) {}
  virtual void list(const char*, ListAccess&, const FieldLimits&) {}
  virtual void record(const char*, RecordAccess&, const FieldLimits&) {}
  // A component-specific check; the loader reports msg when ok is false.
  virtual void check(bool /*ok*/, const char* /*name*/, const std::string& /*msg*/) {}
  // False for a visitor that ignores checks, so fields() may skip making their messages.
  virtual bool checks() const { return true; }
  void check(bool ok, const char* name, const char* msg) {
    if (checks()) check(ok, name, std::string(msg));
  }

  template <class T>
  void operator()(const char* name, T& v, const FieldLimits& lim = {});
};

namespace detail {

template <class T>
struct CompRef final : ComponentRefAccess {
  Ref<T>& r;
  explicit CompRef(Ref<T>& ref) : r(ref) {}
  Component* get() const override { return r.get(); }
  bool set(Component* c) override;
  const char* typeName() const override { return T::TypeName; }
};

template <class T>
struct VecList final : ListAccess {
  std::vector<T>& v;
  explicit VecList(std::vector<T>& vec) : v(vec) {}
  size_t size() const override { return v.size(); }
  void resize(size_t n) override { v.resize(n); }
  void element(size_t i, Fields& f) override;
  bool plain() const override {
    return std::is_enum_v<T> || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
           std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
           std::is_same_v<T, glm::vec4>;
  }
};

template <class T>
struct Record final : RecordAccess {
  T& v;
  explicit Record(T& rec) : v(rec) {}
  void visit(Fields& f) override { v.fields(f); }
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Elem = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Elem = T;
};

}  // namespace detail

template <class T>
void Fields::operator()(const char* name, T& v, const FieldLimits& lim) {
  if constexpr (std::is_enum_v<T>) {
    int i = static_cast<int>(v);
    value(name, i, lim);
    v = static_cast<T>(i);
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                       std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                       std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
    value(name, v, lim);
  } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
    object(name, v, lim);
  } else if constexpr (detail::IsRef<T>::value) {
    detail::CompRef<typename detail::IsRef<T>::Elem> a(v);
    component(name, a, lim);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::VecList<typename detail::IsVector<T>::Elem> a(v);
    list(name, a, lim);
  } else if constexpr (HasFields<T>) {
    detail::Record<T> a(v);
    record(name, a, lim);
  } else {
    static_assert(sizeof(T) == 0, "field type not reflectable");
  }
}

template <class T>
void detail::VecList<T>::element(size_t i, Fields& f) {
  f("", v[i]);
}

}  // namespace eng
