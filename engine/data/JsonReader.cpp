/*
 * A recursive descent over the text that appends nodes, decoded string bytes and child indices
 * straight to the tree's three arrays. The cursor p_ only moves forward: parse calls value, which
 * picks container, string, literal or number by the first character, and container calls value
 * again for its children. A new node goes through add, which gives it the pending key and lists it
 * in open_, so that a closing container can move its children to the tree in one run. A false
 * return ends the parse at once with open_ and the flags as they were, so a reader that has failed
 * is not to be used again.
 */
#include "engine/data/JsonReader.h"

#include "engine/data/ValueReaders.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>

namespace eng::data {

namespace {

using Kind = JsonTree::Kind;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Expects a code point up to U+10FFFF that is no surrogate; string sees to both. U+20AC takes the
// three-byte branch: 0xe0 | 2, 0x80 | 0x02 and 0x80 | 0x2c give e2 82 ac.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xc0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xe0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (cp & 0x3f));
  }
}

// The length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0.
size_t utf8Length(const unsigned char* p, const unsigned char* end) {
  const unsigned c = p[0];
  // The bounds test comes before the read, so a sequence cut off by the end of the text yields 0
  // instead of reading past it.
  const auto cont = [&](size_t i, unsigned lo, unsigned hi) { return p + i < end && p[i] >= lo && p[i] <= hi; };
  if (c >= 0xc2 && c <= 0xdf) return cont(1, 0x80, 0xbf) ? 2 : 0;
  // After e0 a second byte below a0 would encode a value under 0x800, which belongs in two bytes.
  if (c == 0xe0) return cont(1, 0xa0, 0xbf) && cont(2, 0x80, 0xbf) ? 3 : 0;
  if ((c >= 0xe1 && c <= 0xec) || c == 0xee || c == 0xef) return cont(1, 0x80, 0xbf) && cont(2, 0x80, 0xbf) ? 3 : 0;
  // ed a0 and up would be the surrogates from U+D800, hence the lower ceiling of 9f.
  if (c == 0xed) return cont(1, 0x80, 0x9f) && cont(2, 0x80, 0xbf) ? 3 : 0;
  if (c == 0xf0) return cont(1, 0x90, 0xbf) && cont(2, 0x80, 0xbf) && cont(3, 0x80, 0xbf) ? 4 : 0;
  if (c >= 0xf1 && c <= 0xf3) return cont(1, 0x80, 0xbf) && cont(2, 0x80, 0xbf) && cont(3, 0x80, 0xbf) ? 4 : 0;
  if (c == 0xf4) return cont(1, 0x80, 0x8f) && cont(2, 0x80, 0xbf) && cont(3, 0x80, 0xbf) ? 4 : 0;
  return 0;
}

}  // namespace

void markDuplicateKeys(JsonTree& t, const uint32_t* kids, size_t count) {
  if (count <= 16) {
    for (size_t i = 1; i < count; ++i) {
      JsonTree::Node& m = t.nodes_[kids[i]];
      const std::string_view k = t.key(m);
      for (size_t j = 0; j < i && !m.duplicate; ++j) m.duplicate = t.key(t.nodes_[kids[j]]) == k;
    }
  } else {  // large objects: no quadratic scan
    std::unordered_set<std::string_view> seen;
    for (size_t i = 0; i < count; ++i) t.nodes_[kids[i]].duplicate = !seen.insert(t.key(t.nodes_[kids[i]])).second;
  }
}

// Anything but white space after the first value is refused, so "1 2" fails on the last line; an
// empty text fails in value.
bool JsonReader::parse(std::string_view text) {
  p_ = text.data();
  end_ = p_ + text.size();
  skipSpace();
  if (!value(0)) return false;
  skipSpace();
  return p_ == end_;
}

void JsonReader::skipSpace() {
  while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

// Returns an index, not a reference, because the next emplace_back may move the whole array.
uint32_t JsonReader::add(Kind k) {
  const uint32_t i = static_cast<uint32_t>(t_.nodes_.size());
  JsonTree::Node& n = t_.nodes_.emplace_back();
  n.kind = k;
  if (inside_) {
    // The key is the one string(true) stored last, so a member's node must be added before another
    // key is read.
    if (inObject_) {
      n.keyOff = keyOff_;
      n.keyLen = keyLen_;
    }
    open_.push_back(i);
  }
  return i;
}

bool JsonReader::value(unsigned depth) {
  if (p_ >= end_) return false;
  switch (*p_) {
    case '{':
      return container(true, depth);
    case '[':
      return container(false, depth);
    case '"':
      return string(false);
    case 't':
      if (!literal("true")) return false;
      t_.nodes_[add(Kind::Bool)].boolean = true;
      return true;
    case 'f':
      if (!literal("false")) return false;
      // A new node's boolean is already false, so nothing is left to set.
      add(Kind::Bool);
      return true;
    case 'n':
      if (!literal("null")) return false;
      add(Kind::Null);
      return true;
    default:
      return number();
  }
}

bool JsonReader::literal(std::string_view word) {
  // The length is compared first to keep memcmp inside the text. "truex" passes here and fails in
  // the caller, which finds an x where a comma, a closing bracket or the end must be.
  if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
  p_ += word.size();
  return true;
}

bool JsonReader::container(bool object, unsigned depth) {
  // The outermost container has depth 0, so 200 levels pass and the 201st is refused. This also
  // bounds the recursion.
  if (depth >= static_cast<unsigned>(JsonTree::kMaxDepth)) return false;
  // The node is added before the state below changes, so it takes the outer member's key and is
  // listed among the outer container's children.
  const uint32_t self = add(object ? Kind::Object : Kind::Array);
  const bool outerObject = inObject_, outerInside = inside_;
  const uint32_t outerKeyOff = keyOff_, outerKeyLen = keyLen_;
  // Children of this container are the entries of open_ from here on; those before it belong to
  // containers still open around it.
  const size_t first = open_.size();
  inObject_ = object;
  inside_ = true;
  ++p_;
  skipSpace();
  const char close = object ? '}' : ']';
  if (p_ < end_ && *p_ == close) {
    ++p_;
  } else {
    for (;;) {
      if (object) {
        if (p_ >= end_ || *p_ != '"' || !string(true)) return false;
        skipSpace();
        if (p_ >= end_ || *p_ != ':') return false;
        ++p_;
        skipSpace();
      }
      if (!value(depth + 1)) return false;
      skipSpace();
      if (p_ >= end_) return false;
      if (*p_ == close) {
        ++p_;
        break;
      }
      if (*p_ != ',') return false;
      ++p_;
      // After a comma the loop demands another key or value, which is why "[1,]" is refused.
      skipSpace();
    }
  }
  // The children go to the child index in one run.
  const size_t count = open_.size() - first;
  // Taken only now: the children have grown nodes_, and an earlier reference could dangle.
  JsonTree::Node& n = t_.nodes_[self];
  n.a = static_cast<uint32_t>(t_.kids_.size());
  n.b = static_cast<uint32_t>(count);
  // Inner containers close first, so each run stays unbroken. For [1,[2,3]] the inner list stores
  // nodes 3 and 4 at a = 0, then the outer one stores nodes 1 and 2 at a = 2.
  t_.kids_.insert(t_.kids_.end(), open_.begin() + static_cast<ptrdiff_t>(first), open_.end());
  open_.resize(first);
  if (object) markDuplicateKeys(t_, t_.kids_.data() + n.a, count);
  inObject_ = outerObject;
  inside_ = outerInside;
  keyOff_ = outerKeyOff;
  keyLen_ = outerKeyLen;
  return true;
}

// Expects p_ on the opening quote. The decoded bytes go to the end of the pool shared by keys and
// values, and stay there even if the string turns out to be bad.
bool JsonReader::string(bool isKey) {
  std::string& pool = t_.pool_;
  const size_t off = pool.size();
  ++p_;
  for (;;) {
    // A run of plain characters goes over in one append.
    const char* run = p_;
    while (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x20 && *p_ != '"' && *p_ != '\\' &&
           static_cast<unsigned char>(*p_) < 0x80)
      ++p_;
    pool.append(run, static_cast<size_t>(p_ - run));
    if (p_ >= end_) return false;
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      break;
    }
    // JSON allows control characters in a string only as escapes, so a raw line break or tab ends
    // the parse.
    if (c < 0x20) return false;
    if (c >= 0x80) {
      const size_t n = utf8Length(reinterpret_cast<const unsigned char*>(p_), reinterpret_cast<const unsigned char*>(end_));
      if (!n) return false;
      pool.append(p_, n);
      p_ += n;
      continue;
    }
    // An escape.
    if (end_ - p_ < 2) return false;
    const char e = p_[1];
    p_ += 2;
    switch (e) {
      case '"': pool += '"'; break;
      case '\\': pool += '\\'; break;
      case '/': pool += '/'; break;
      case 'b': pool += '\b'; break;
      case 'f': pool += '\f'; break;
      case 'n': pool += '\n'; break;
      case 'r': pool += '\r'; break;
      case 't': pool += '\t'; break;
      case 'u': {
        // Moves p_ only when all four characters are hex digits.
        const auto hex4 = [&](uint32_t& out) {
          if (end_ - p_ < 4) return false;
          out = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = hexDigit(p_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<uint32_t>(h);
          }
          p_ += 4;
          return true;
        };
        uint32_t cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xdc00 && cp <= 0xdfff) return false;  // a low surrogate on its own
        if (cp >= 0xd800 && cp <= 0xdbff) {
          uint32_t lo = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!hex4(lo) || lo < 0xdc00 || lo > 0xdfff) return false;
          cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
        }
        appendUtf8(pool, cp);
        break;
      }
      default:
        return false;
    }
  }
  const auto len = static_cast<uint32_t>(pool.size() - off);
  // A key gets no node of its own; its place in the pool waits here until add creates the member's
  // value.
  if (isKey) {
    keyOff_ = static_cast<uint32_t>(off);
    keyLen_ = len;
  } else {
    JsonTree::Node& n = t_.nodes_[add(Kind::String)];
    n.a = static_cast<uint32_t>(off);
    n.b = len;
  }
  return true;
}

bool JsonReader::number() {
  const char* start = p_;
  const bool negative = p_ < end_ && *p_ == '-';
  if (negative) ++p_;
  if (p_ >= end_ || !isDigit(*p_)) return false;
  uint64_t magnitude = 0;
  bool overflow = false;
  if (*p_ == '0') {
    // Nothing more is read after a leading zero, so "01" leaves the 1 behind for the caller to
    // refuse.
    ++p_;
  } else {
    for (; p_ < end_ && isDigit(*p_); ++p_) {
      const auto d = static_cast<uint64_t>(*p_ - '0');
      // Tests before multiplying, as unsigned arithmetic would wrap silently. With
      // 1844674407370955161 read so far, a next digit 5 still fits and a 6 does not. The loop runs
      // on after an overflow, because the end of the number is still needed.
      if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) overflow = true;
      magnitude = magnitude * 10 + d;
    }
  }
  bool whole = true;
  if (p_ < end_ && *p_ == '.') {
    whole = false;
    ++p_;
    if (p_ >= end_ || !isDigit(*p_)) return false;
    while (p_ < end_ && isDigit(*p_)) ++p_;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    whole = false;
    ++p_;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ >= end_ || !isDigit(*p_)) return false;
    while (p_ < end_ && isDigit(*p_)) ++p_;
  }
  if (whole && !overflow) {
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (!negative && magnitude <= kMax) {
      t_.nodes_[add(Kind::Int)].integer = static_cast<int64_t>(magnitude);
      return true;
    }
    // The negative range reaches one further than the positive one. That last value,
    // 9223372036854775808, has no positive int64 to negate, so it is given directly.
    if (negative && magnitude <= kMax + 1) {
      t_.nodes_[add(Kind::Int)].integer = magnitude == kMax + 1 ? std::numeric_limits<int64_t>::min()
                                                                : -static_cast<int64_t>(magnitude);
      return true;
    }
  }
  // Fractions, exponents and integers past int64 are doubles, read as the C library reads them.
  const size_t len = static_cast<size_t>(p_ - start);
  // strtod needs a terminating zero, which the text view does not promise, hence the copy. Up to
  // 63 characters fit here without an allocation.
  char small[64];
  std::string large;
  char* buf = small;
  if (len >= sizeof small) {
    large.assign(start, len);
    buf = large.data();
  } else {
    std::memcpy(small, start, len);
    small[len] = '\0';
  }
  char* stop = nullptr;
  const double v = std::strtod(buf, &stop);
  if (stop != buf + len || !std::isfinite(v)) return false;  // another locale, or too large
  t_.nodes_[add(Kind::Float)].number = v;
  return true;
}

}  // namespace eng::data
