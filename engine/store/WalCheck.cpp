#include "engine/store/WalCheck.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace eng {
namespace {

constexpr size_t HeaderSize = 32;
constexpr size_t FrameHeaderSize = 24;

uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t le32(const unsigned char* p) {
  return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[0]);
}

struct Sum {
  uint32_t s0 = 0, s1 = 0;
  bool operator==(const Sum&) const = default;
};

// The log's checksum over n bytes (a multiple of 8), continuing from sum.
Sum checksum(bool bigEndian, const unsigned char* data, size_t n, Sum sum) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    const uint32_t x0 = bigEndian ? be32(data + i) : le32(data + i);
    const uint32_t x1 = bigEndian ? be32(data + i + 4) : le32(data + i + 4);
    sum.s0 += x0 + sum.s1;
    sum.s1 += x1 + sum.s0;
  }
  return sum;
}

}  // namespace

WalReport CheckWal(const std::string& file) {
  WalReport r;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return r;
  r.bytes = static_cast<long>(in.tellg());
  in.seekg(0);
  unsigned char h[HeaderSize];
  if (r.bytes < static_cast<long>(HeaderSize) || !in.read(reinterpret_cast<char*>(h), HeaderSize))
    return r;  // too short to hold a commit
  r.present = true;
  const uint32_t magic = be32(h);
  const uint32_t pageSize = be32(h + 8);
  const bool bigEndian = (magic & 1) != 0;
  const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const Sum headerSum{be32(h + 24), be32(h + 28)};
  if ((magic & 0xfffffffe) != 0x377f0682 || !pageSizeOk || checksum(bigEndian, h, 24, {}) != headerSum) {
    r.badHeader = r.bytes > static_cast<long>(HeaderSize);
    return r;
  }
  const size_t frameSize = FrameHeaderSize + pageSize;
  const unsigned char* salts = h + 16;
  Sum chain = headerSum;
  bool broken = false;
  // One frame at a time: the log may be large.
  std::vector<unsigned char> frame(frameSize);
  while (in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frameSize))) {
    const unsigned char* f = frame.data();
    // Frames with other salts are left from an earlier use of the file, or damaged: recovery
    // stops at the first, and only later frames with this log's salts can be lost commits.
    const bool ours = be32(f + 8) == be32(salts) && be32(f + 12) == be32(salts + 4);
    const Sum stored{be32(f + 16), be32(f + 20)};
    Sum s = checksum(bigEndian, f, 8, chain);
    s = checksum(bigEndian, f + FrameHeaderSize, pageSize, s);
    const bool commit = be32(f + 4) != 0;
    if (ours && s == stored) {
      if (commit) ++(broken ? r.lost : r.replayed);
    } else {
      broken = true;
    }
    // Past a bad frame, the next one is checked against what this one stored.
    chain = broken ? stored : s;
  }
  return r;
}

}  // namespace eng
