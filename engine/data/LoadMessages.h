#pragma once
// The scene loader's problem lines, "FILE: json/path: what is wrong", and the pieces they are
// made of. Every line is made safe for one line of output: the file's own text may hold anything.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonTree.h"

namespace eng::data {

// Collects problem lines.
struct Sink {
  const std::string* file;
  std::vector<std::string>* lines;
  void add(const std::string& path, const std::string& msg) const;
  size_t count() const { return lines->size(); }
};

// A value as a message shows it: short strings and scalars in full, containers by kind.
std::string describe(const JsonTree& t, const JsonTree::Node& n);
// A number for a limit or a value out of one.
std::string num(double v);
std::string entries(size_t n);  // "1 entry", "3 entries"
void appendIndex(std::string& path, size_t i);  // "/i"

// "line L, column C" of the byte (counted from 1) at which the parser stopped.
std::string whereInText(std::string_view text, size_t byte);
// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string parseReason(const std::string& what);

}  // namespace eng::data
