/*
 * Fills the tree from text and looks members up in it. parse first runs JsonReader; if that
 * refuses, parseReference starts over with nlohmann's event parser, whose callbacks TreeBuilder
 * turns into the same nodes, child runs and pooled strings. In the Emscripten build the second
 * step only reports an error. Nodes refer to each other and to their text by 32-bit positions, so
 * the three arrays belong together and are cleared before each build.
 */
#include "engine/data/JsonTree.h"

#include "engine/data/JsonReader.h"

#include <algorithm>
#include <limits>
#ifndef __EMSCRIPTEN__
#include <nlohmann/json.hpp>
#endif

namespace eng::data {

#ifndef __EMSCRIPTEN__
// Receives the parser's events in text order: a key event stores the key, and the next value event
// hands it to the new node. The per-level vectors are indexed by depth_, with the innermost open
// container at depth_ - 1. A callback that returns false stops the parse.
class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(JsonTree& t) : t_(t) {}

  bool null() override {
    add(JsonTree::Kind::Null);
    return true;
  }
  bool boolean(bool v) override {
    JsonTree::Node& n = node(add(JsonTree::Kind::Bool));
    n.boolean = v;
    return true;
  }
  bool number_integer(number_integer_t v) override {
    node(add(JsonTree::Kind::Int)).integer = v;
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    // Integers past the int64 range become doubles here just as in JsonReader::number, so both
    // routes give the same kind of node.
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return number_integer(static_cast<int64_t>(v));
    node(add(JsonTree::Kind::Float)).number = static_cast<double>(v);
    return true;
  }
  bool number_float(number_float_t v, const string_t&) override {
    node(add(JsonTree::Kind::Float)).number = v;
    return true;
  }
  bool string(string_t& s) override {
    const uint32_t i = add(JsonTree::Kind::String);
    t_.nodes_[i].a = static_cast<uint32_t>(t_.pool_.size());
    t_.nodes_[i].b = static_cast<uint32_t>(s.size());
    t_.pool_ += s;
    return true;
  }
  bool binary(binary_t&) override { return false; }
  bool key(string_t& k) override {
    keyOff_ = static_cast<uint32_t>(t_.pool_.size());
    keyLen_ = static_cast<uint32_t>(k.size());
    t_.pool_ += k;
    return true;
  }
  bool start_object(std::size_t) override { return open(JsonTree::Kind::Object); }
  bool end_object() override { return close(true); }
  bool start_array(std::size_t) override { return open(JsonTree::Kind::Array); }
  bool end_array() override { return close(false); }
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) override {
    err_.byte = pos;
    err_.message = e.what();
    return false;
  }

  JsonTree::Error err_;
  // Tells a stop at the depth limit from a syntax error: when open returns false the parser does
  // not call parse_error, and err_ stays empty.
  bool tooDeep_ = false;

 private:
  JsonTree::Node& node(uint32_t i) { return t_.nodes_[i]; }

  uint32_t add(JsonTree::Kind k) {
    const uint32_t i = static_cast<uint32_t>(t_.nodes_.size());
    JsonTree::Node& n = t_.nodes_.emplace_back();
    n.kind = k;
    if (depth_ > 0) {
      if (inObject_[depth_ - 1]) {
        n.keyOff = keyOff_;
        n.keyLen = keyLen_;
      }
      open_[depth_ - 1].push_back(i);
    }
    return i;
  }

  bool open(JsonTree::Kind k) {
    if (depth_ >= static_cast<size_t>(JsonTree::kMaxDepth)) {
      tooDeep_ = true;
      return false;
    }
    // Must come before depth_ rises, so that the node is listed in its parent and not in itself.
    const uint32_t i = add(k);
    if (open_.size() <= depth_) {
      open_.emplace_back();
      openNode_.push_back(0);
      inObject_.push_back(false);
    }
    // close leaves its list filled, so an earlier container at this level may have left children
    // here. Clearing keeps the memory for reuse.
    open_[depth_].clear();
    openNode_[depth_] = i;
    inObject_[depth_] = k == JsonTree::Kind::Object;
    ++depth_;
    return true;
  }

  // The container's children go to the child index in one run.
  bool close(bool object) {
    --depth_;
    std::vector<uint32_t>& kids = open_[depth_];
    // The reference holds through close, which adds no nodes.
    JsonTree::Node& n = t_.nodes_[openNode_[depth_]];
    n.a = static_cast<uint32_t>(t_.kids_.size());
    n.b = static_cast<uint32_t>(kids.size());
    t_.kids_.insert(t_.kids_.end(), kids.begin(), kids.end());
    if (object) markDuplicateKeys(t_, t_.kids_.data() + n.a, kids.size());
    return true;
  }

  JsonTree& t_;
  std::vector<std::vector<uint32_t>> open_;  // children of each open container
  std::vector<uint32_t> openNode_;
  std::vector<bool> inObject_;
  size_t depth_ = 0;
  uint32_t keyOff_ = 0, keyLen_ = 0;
};
#endif

bool JsonTree::parse(std::string_view text, Error& err) {
  nodes_.clear();
  kids_.clear();
  pool_.clear();
  // Offsets and counts are uint32_t. Decoding never makes a string longer than its source, so a
  // text under this limit keeps every position in range.
  if (text.size() >= std::numeric_limits<uint32_t>::max() / 2) {
    err = {0, "the file is too large"};
    return false;
  }
  {
    // Guesses to save reallocations, not limits; the arrays still grow when a text is denser.
    nodes_.reserve(text.size() / 8 + 16);
    kids_.reserve(text.size() / 8 + 16);
    pool_.reserve(text.size() / 3 + 16);
    if (JsonReader(*this).parse(text) && !nodes_.empty()) return true;
  }
  // nlohmann's parser says what is wrong and where (or, should it accept the text, builds it).
  return parseReference(text, err);
}

#ifdef __EMSCRIPTEN__
// The page loads only the scene it was built with, which the strict reader takes: its parser
// would be a fair part of the first download, for an error message alone.
bool JsonTree::parseReference(std::string_view, Error& err) {
  nodes_.clear();
  kids_.clear();
  pool_.clear();
  err = {1, "not strict JSON (RFC 8259, UTF-8), or nested deeper than " + std::to_string(kMaxDepth) + " levels"};
  return false;
}
#else
bool JsonTree::parseReference(std::string_view text, Error& err) {
  // Drops whatever JsonReader had built before it gave up.
  nodes_.clear();
  kids_.clear();
  pool_.clear();
  TreeBuilder b(*this);
  if (nlohmann::json::sax_parse(text.begin(), text.end(), &b) && !nodes_.empty()) return true;
  err = b.err_;
  if (b.tooDeep_) err.message = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  // With no nodes there is no root, so root() must not be called after a failure.
  nodes_.clear();
  return false;
}
#endif

// Scans in file order, so of several members with one key it returns the one not marked duplicate.
// The pointer goes into nodes_ and is good until the next parse.
const JsonTree::Node* JsonTree::find(const Node& object, std::string_view k) const {
  if (object.kind != Kind::Object) return nullptr;
  for (uint32_t i = 0; i < object.b; ++i) {
    const Node& m = nodes_[kids_[object.a + i]];
    if (m.keyLen == k.size() && key(m) == k) return &m;
  }
  return nullptr;
}

}  // namespace eng::data
