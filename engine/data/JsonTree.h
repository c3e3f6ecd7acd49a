#pragma once
// A read-only JSON tree for the scene loader: nodes in one array, strings in one pool, members in
// file order. Built by the loader's own reader (JsonReader); text it refuses goes through
// nlohmann's parser, which says what is wrong and where.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::data {

class JsonTree {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    bool duplicate = false;           // a member whose key an earlier member of the same object has
    uint32_t keyOff = 0, keyLen = 0;  // the member's key, for members of objects
    uint32_t a = 0, b = 0;            // string: offset, length; array and object: first child, count
    union {
      int64_t integer;
      double number;
    };
    Node() : integer(0) {}
  };
  struct Error {
    size_t byte = 0;  // where the parser stopped, counted from 1
    std::string message;
  };

  // Replaces the tree; false (with err set) when the text is not JSON.
  bool parse(std::string_view text, Error& err);
  // The same through nlohmann's parser alone: the reference the loader's reader is held to.
  // The web build has no second parser: there it refuses, with a plain message.
  bool parseReference(std::string_view text, Error& err);

  const Node& root() const { return nodes_.front(); }
  size_t size(const Node& n) const { return n.kind == Kind::Array || n.kind == Kind::Object ? n.b : 0; }
  const Node& at(const Node& container, size_t i) const { return nodes_[kids_[container.a + i]]; }
  // The first member of an object with that key, or null.
  const Node* find(const Node& object, std::string_view key) const;
  std::string_view str(const Node& n) const { return {pool_.data() + n.a, n.b}; }
  std::string_view key(const Node& n) const { return {pool_.data() + n.keyOff, n.keyLen}; }

  static constexpr int kMaxDepth = 200;

 private:
  friend class TreeBuilder;
  friend class JsonReader;
  friend void markDuplicateKeys(JsonTree& t, const uint32_t* kids, size_t count);
  std::vector<Node> nodes_;
  std::vector<uint32_t> kids_;
  std::string pool_;
};

}  // namespace eng::data
