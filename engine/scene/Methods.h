/*
 * Turns typed member function pointers into named entries that can be called through a plain
 * Component reference. The overload of operator() that fits the member's signature wraps the
 * pointer in a lambda and appends a MethodEntry, which find() later looks up by name. An entry has
 * either call or routine set, and arg tells which MethodArg field its wrapper reads.
 */
#pragma once
// Operation reflection: each component lists its callable operations once in methods(Methods&),
// for button bindings, animation events, Invoke and routines started by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"

namespace eng {

class Component;

// The argument a binding may carry (button bindings and animation events).
struct MethodArg {
  enum Kind { None, Int, Float, Bool, String } kind = None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
};

struct MethodEntry {
  std::string name;
  MethodArg::Kind arg = MethodArg::None;
  std::function<void(Component&, const MethodArg&)> call;  // null for routines
  std::function<Routine(Component&)> routine;             // null for plain operations
};

class Methods {
 public:
  template <class T>
  void operator()(const char* name, void (T::*fn)()) {
    // The cast is unchecked, so the component passed in must really be a T.
    add(name, MethodArg::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class T>
  void operator()(const char* name, void (T::*fn)(int)) {
    // Nothing is converted: given a Float argument of 2.5, the method receives i, which is 0
    // unless it was set too.
    add(name, MethodArg::Int, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.i); });
  }
  template <class T>
  void operator()(const char* name, void (T::*fn)(float)) {
    add(name, MethodArg::Float, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.f); });
  }
  template <class T>
  void operator()(const char* name, void (T::*fn)(bool)) {
    add(name, MethodArg::Bool, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.b); });
  }
  template <class T>
  void operator()(const char* name, void (T::*fn)(const std::string&)) {
    add(name, MethodArg::String, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.s); });
  }
  template <class T>
  void operator()(const char* name, Routine (T::*fn)()) {
    MethodEntry e;
    e.name = name;
    // Calling this only creates the coroutine; its body waits at the initial suspend until
    // resume().
    e.routine = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    entries.push_back(std::move(e));
  }

  const MethodEntry* find(const std::string& name) const {
    // The first match wins, so a second entry under the same name is not reached. The result
    // points into entries and may dangle once another entry is added.
    for (const auto& e : entries)
      if (e.name == name) return &e;
    return nullptr;
  }

  std::vector<MethodEntry> entries;

 private:
  void add(const char* name, MethodArg::Kind k, std::function<void(Component&, const MethodArg&)> f) {
    MethodEntry e;
    e.name = name;
    e.arg = k;
    e.call = std::move(f);
    entries.push_back(std::move(e));
  }
};

}  // namespace eng
