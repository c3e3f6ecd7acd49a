#pragma once
// Sets an environment variable (null: unsets it) for one scope, and puts the old value back.
#include <cstdlib>
#include <optional>
#include <string>

struct EnvVar {
  std::string name;
  std::optional<std::string> old;
  EnvVar(const char* n, const char* value) : name(n) {
    if (const char* v = std::getenv(n)) old = v;
    set(value);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;
  void set(const char* value) {
    if (value)
      ::setenv(name.c_str(), value, 1);
    else
      ::unsetenv(name.c_str());
  }
  ~EnvVar() { set(old ? old->c_str() : nullptr); }
};
