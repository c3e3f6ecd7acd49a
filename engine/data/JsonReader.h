#pragma once
// The scene loader's own JSON reader: one pass over the text straight into a JsonTree, with no
// call per byte or token and no string built per value. It accepts only strict JSON (RFC 8259,
// UTF-8 checked) and gives up on anything else, leaving the error message to nlohmann's parser,
// which JsonTree::parse runs then; both build the same tree from any text both accept.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/data/JsonTree.h"

namespace eng::data {

class JsonReader {
 public:
  explicit JsonReader(JsonTree& t) : t_(t) {}
  // False when the text is not accepted; the tree is then left partly built.
  bool parse(std::string_view text);

 private:
  bool value(unsigned depth);
  bool container(bool object, unsigned depth);
  bool string(bool isKey);
  bool number();
  bool literal(std::string_view word);
  uint32_t add(JsonTree::Kind k);
  void skipSpace();

  JsonTree& t_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  std::vector<uint32_t> open_;   // children of the open containers, innermost last
  bool inObject_ = false;        // the innermost open container is an object
  uint32_t keyOff_ = 0, keyLen_ = 0;
  bool inside_ = false;          // a container is open
};

// Marks members whose key an earlier member of the same object has. Shared by both parsers.
void markDuplicateKeys(JsonTree& t, const uint32_t* kids, size_t count);

}  // namespace eng::data
