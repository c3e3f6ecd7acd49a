/*
 * Walks a tree depth first and appends every node to one string, so two trees can be compared as
 * text. The one-argument treeText() starts the walk at the root; the other calls itself for the
 * children of arrays and objects, in index order.
 */
#pragma once
// A JsonTree written out node by node (kinds, keys, duplicate marks, values), for comparing
// two trees exactly.
#include <cstdio>
#include <string>

#include "engine/data/JsonTree.h"

namespace eng::test {

inline void treeText(const data::JsonTree& t, const data::JsonTree::Node& n, std::string& out) {
  using Kind = data::JsonTree::Kind;
  out += '<';
  out += t.key(n);
  out += n.duplicate ? ">!" : ">";
  char b[40];
  switch (n.kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += n.boolean ? "true" : "false"; break;
    // The letter keeps kinds apart: an integer 1 and a float 1 give different text.
    case Kind::Int: out += "i" + std::to_string(n.integer); break;
    case Kind::Float:
      // Hexadecimal floating point is exact, so values differing only in the last bit still print
      // differently.
      std::snprintf(b, sizeof b, "f%a", n.number);
      out += b;
      break;
    case Kind::String:
      out += "s" + std::to_string(n.b) + ":";
      out += t.str(n);
      break;
    case Kind::Array:
    case Kind::Object:
      out += n.kind == Kind::Array ? "[" : "{";
      for (size_t i = 0; i < t.size(n); ++i) treeText(t, t.at(n, i), out);
      out += n.kind == Kind::Array ? "]" : "}";
      break;
  }
}

inline std::string treeText(const data::JsonTree& t) {
  std::string out;
  treeText(t, t.root(), out);
  return out;
}

}  // namespace eng::test
