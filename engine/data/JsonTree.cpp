#include "engine/data/JsonTree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace eng::data {

class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeBuilder(JsonTree& t) : t_(t) {}

  bool null() override { return add(JsonTree::Kind::Null); }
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
    const uint32_t i = add(k);
    if (open_.size() <= depth_) {
      open_.emplace_back();
      openNode_.push_back(0);
      inObject_.push_back(false);
    }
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
    JsonTree::Node& n = t_.nodes_[openNode_[depth_]];
    n.a = static_cast<uint32_t>(t_.kids_.size());
    n.b = static_cast<uint32_t>(kids.size());
    t_.kids_.insert(t_.kids_.end(), kids.begin(), kids.end());
    if (object && kids.size() <= 16) {
      for (size_t i = 1; i < kids.size(); ++i) {
        JsonTree::Node& m = t_.nodes_[kids[i]];
        const std::string_view k = t_.key(m);
        for (size_t j = 0; j < i && !m.duplicate; ++j) m.duplicate = t_.key(t_.nodes_[kids[j]]) == k;
      }
    } else if (object) {  // large objects: no quadratic scan
      std::unordered_set<std::string_view> seen;
      for (uint32_t k : kids) t_.nodes_[k].duplicate = !seen.insert(t_.key(t_.nodes_[k])).second;
    }
    return true;
  }

  JsonTree& t_;
  std::vector<std::vector<uint32_t>> open_;  // children of each open container
  std::vector<uint32_t> openNode_;
  std::vector<bool> inObject_;
  size_t depth_ = 0;
  uint32_t keyOff_ = 0, keyLen_ = 0;
};

namespace {

// Byte classes for the whitespace pass: 1 whitespace, 2 a quote, 4 a character of numbers and
// literals (anything but structure, quotes and whitespace).
struct ByteClasses {
  unsigned char c[256];
  constexpr ByteClasses() : c() {
    for (int i = 1; i < 256; ++i) c[i] = 4;
    for (unsigned char s : {' ', '\n', '\t', '\r'}) c[s] = 1;
    c[static_cast<unsigned char>('"')] = 2;
    for (unsigned char s : {'{', '}', '[', ']', ':', ','}) c[s] = 0;
  }
};
constexpr ByteClasses kClass;
inline unsigned char classOf(char ch) { return kClass.c[static_cast<unsigned char>(ch)]; }

// The text without the whitespace between tokens, which costs nlohmann's lexer a call per byte.
// A space stays where it parts two numbers or literals, so the tokens (and any error) are the
// same as in the original.
std::string withoutSpace(std::string_view text) {
  std::string out(text.size(), '\0');
  char* const begin = out.data();
  char* w = begin;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const unsigned char k = classOf(*p);
    if (k == 1) {
      const char* q = p;
      while (q < end && classOf(*q) == 1) ++q;
      if (w > begin && q < end && classOf(w[-1]) == 4 && classOf(*q) == 4) *w++ = ' ';
      p = q;
    } else if (k == 2) {
      // A string goes over whole: up to the first quote not escaped by an odd run of backslashes.
      const char* q = p + 1;
      for (;;) {
        q = static_cast<const char*>(std::memchr(q, '"', static_cast<size_t>(end - q)));
        if (!q) {
          q = end;
          break;
        }
        size_t slashes = 0;
        while (q - 1 - slashes > p && q[-1 - static_cast<ptrdiff_t>(slashes)] == '\\') ++slashes;
        ++q;
        if (slashes % 2 == 0) break;
      }
      std::memcpy(w, p, static_cast<size_t>(q - p));
      w += q - p;
      p = q;
    } else {
      *w++ = *p++;
    }
  }
  out.resize(static_cast<size_t>(w - begin));
  return out;
}

}  // namespace

bool JsonTree::parse(std::string_view text, Error& err) {
  nodes_.clear();
  kids_.clear();
  pool_.clear();
  if (text.size() >= std::numeric_limits<uint32_t>::max() / 2) {
    err = {0, "the file is too large"};
    return false;
  }
  {
    const std::string compact = withoutSpace(text);
    nodes_.reserve(compact.size() / 6 + 16);
    kids_.reserve(compact.size() / 6 + 16);
    pool_.reserve(compact.size() / 2 + 16);
    TreeBuilder b(*this);
    if (nlohmann::json::sax_parse(compact.begin(), compact.end(), &b) && !nodes_.empty()) return true;
  }
  // Parse the text as written again, for the place of the error.
  nodes_.clear();
  kids_.clear();
  pool_.clear();
  TreeBuilder b(*this);
  if (nlohmann::json::sax_parse(text.begin(), text.end(), &b) && !nodes_.empty()) return true;
  err = b.err_;
  if (b.tooDeep_) err.message = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  nodes_.clear();
  return false;
}

const JsonTree::Node* JsonTree::find(const Node& object, std::string_view k) const {
  if (object.kind != Kind::Object) return nullptr;
  for (uint32_t i = 0; i < object.b; ++i) {
    const Node& m = nodes_[kids_[object.a + i]];
    if (m.keyLen == k.size() && key(m) == k) return &m;
  }
  return nullptr;
}

}  // namespace eng::data
