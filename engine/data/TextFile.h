#pragma once
// Reading a whole data file (scene, replay) without exceptions, with one clear line on failure.
#include <cstddef>
#include <string>

namespace eng {

// Files larger than this are refused rather than read.
constexpr size_t kMaxTextFileBytes = size_t{256} << 20;

// Reads FILE into text, in one read for a regular file of known size (pipes and the like are
// read in blocks to their end). On failure error is "FILE: why" (a directory, missing,
// unreadable, too large) and text is empty.
// A file larger than maxBytes is refused before it is read (memory stays bounded by the limit).
bool readTextFile(const std::string& file, std::string& text, std::string& error,
                  size_t maxBytes = kMaxTextFileBytes);

}  // namespace eng
