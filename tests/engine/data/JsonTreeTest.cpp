// The loader's JSON reader against nlohmann's parser: what one accepts the other does, into the
// same tree, and the reader takes the whole of strict JSON itself (no silent fallback).
#include <gtest/gtest.h>

#include "TreeText.h"
#include "engine/data/JsonReader.h"
#include "engine/data/JsonTree.h"

using namespace eng;
using eng::data::JsonTree;

namespace {

std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

std::string manyKeys() {
  std::string s = "{";
  for (int i = 0; i < 20; ++i) s += "\"k" + std::to_string(i % 15) + "\": " + std::to_string(i) + ",";
  s.back() = '}';
  return s;
}

}  // namespace

TEST(JsonTree, ReaderAndReferenceAgree) {
  struct Case {
    std::string text;
    bool json;
  };
  const Case cases[] = {
      // accepted
      {" {\"a\": 1, \"b\": [true, false, null], \"a\": {\"c\": \"d\"}}\r\n\t", true},
      {"\"caf\\u00e9 \\ud83d\\ude00 \\\" \\\\ \\/ \\b\\f\\n\\r\\t\"", true},
      {"\"nul \\u0000 inside\"", true},
      {"\"raw caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf\"", true},
      {"[0, -0, 9223372036854775807, 9223372036854775808, -9223372036854775808, -9223372036854775809]", true},
      {"[18446744073709551615, 18446744073709551616, 123456789012345678901234567890]", true},
      {"[1e308, -1.5E-3, 2.2250738585072014e-308, 4.9e-324, 1e-400, 0.1, 1E+2]", true},
      {nested(200), true},
      {manyKeys(), true},
      {"{}", true},
      {"[]", true},
      {"7", true},
      {"null ", true},  // the first node, at index 0, once stopped the reference parser
      // refused
      {"{\"a\": 1,}", false},
      {"[01]", false},
      {"[1e400]", false},
      {"[-1e999]", false},
      {"[-]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[1e]", false},
      {"[+1]", false},
      {"\"\\ud800\"", false},
      {"\"\\udc00\"", false},
      {"\"\\ud800\\u0041\"", false},
      {"\"\\u12\"", false},
      {"\"\\x\"", false},
      {"\"\xc0\xaf\"", false},          // overlong
      {"\"\xed\xa0\x80\"", false},      // an encoded surrogate
      {"\"\xf4\x90\x80\x80\"", false},  // past U+10FFFF
      {"\"\xe2\x82\"", false},          // cut short
      {"\"\x80\"", false},
      {"\"tab\there\"", false},
      {nested(201), false},
      {"tru", false},
      {"nul", false},
      {"[true false]", false},
      {"{\"a\" 1}", false},
      {"{1: 2}", false},
      {"[1] x", false},
      {"", false},
      {"  ", false},
      {"\"open", false},
  };
  for (const Case& c : cases) {
    // The reader on its own, not through the tree's parse, which falls back on the reference.
    JsonTree own, ref, tree;
    JsonTree::Error e1, e2;
    const bool a = data::JsonReader(own).parse(c.text);
    const bool b = ref.parseReference(c.text, e2);
    EXPECT_EQ(a, c.json) << c.text;
    EXPECT_EQ(b, c.json) << c.text;
    if (a && b) {
      EXPECT_EQ(test::treeText(own), test::treeText(ref)) << c.text;
    }
    // Refused text is refused by the tree's parse too, with the reference's message.
    if (!c.json) {
      EXPECT_FALSE(tree.parse(c.text, e1)) << c.text;
      EXPECT_EQ(e1.message, e2.message) << c.text;
    }
  }
}
