#pragma once
// The files of a data folder packed into one fuzz input, so a mutated save can also bring a
// damaged journal or backup: "DHSV" then, per file, one byte naming it (0 prefs.sqlite3,
// 1 prefs.sqlite3-wal, 2 prefs.sqlite3.bak), four bytes of length (little-endian) and the bytes.
// An input without the mark is the save file alone. Lengths past the end are cut to it.
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct SaveFile {
  std::string name;
  std::string bytes;
};

std::vector<SaveFile> UnpackSave(const uint8_t* data, size_t size);
std::string PackSave(const std::vector<SaveFile>& files);

}  // namespace fuzz
