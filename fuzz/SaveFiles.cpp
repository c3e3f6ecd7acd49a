/*
 * Splits one fuzz input into named files and joins such a list back into one input. Both
 * directions share the name table and the mark, so a packed list whose names are all in the table
 * unpacks to the same names and bytes, in order.
 */
#include "fuzz/SaveFiles.h"

#include <cstring>

namespace fuzz {

namespace {
const char* const kNames[] = {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3.bak"};
constexpr char kMark[4] = {'D', 'H', 'S', 'V'};
}  // namespace

std::vector<SaveFile> UnpackSave(const uint8_t* data, size_t size) {
  if (size < 4 || std::memcmp(data, kMark, 4) != 0)
    return {{kNames[0], std::string(reinterpret_cast<const char*>(data), size)}};
  std::vector<SaveFile> files;
  size_t i = 4;
  // A tail shorter than the five-byte header is dropped; i stays at or below size, so size - i
  // cannot wrap.
  while (i + 5 <= size) {
    // Any byte names a file: 7 gives 1, the journal.
    const uint8_t which = data[i] % 3;
    const uint32_t len = static_cast<uint32_t>(data[i + 1]) | static_cast<uint32_t>(data[i + 2]) << 8 |
                         static_cast<uint32_t>(data[i + 3]) << 16 | static_cast<uint32_t>(data[i + 4]) << 24;
    i += 5;
    const size_t n = len < size - i ? len : size - i;
    files.push_back({kNames[which], std::string(reinterpret_cast<const char*>(data + i), n)});
    i += n;
  }
  return files;
}

std::string PackSave(const std::vector<SaveFile>& files) {
  std::string out(kMark, 4);
  for (const SaveFile& f : files) {
    // A name not in the table is packed as 0.
    uint8_t which = 0;
    for (uint8_t k = 0; k < 3; ++k)
      if (f.name == kNames[k]) which = k;
    const auto len = static_cast<uint32_t>(f.bytes.size());
    out += static_cast<char>(which);
    for (int s = 0; s < 32; s += 8) out += static_cast<char>((len >> s) & 0xff);
    out += f.bytes;
  }
  return out;
}

}  // namespace fuzz
