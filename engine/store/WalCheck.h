#pragma once
// Reads a SQLite write-ahead log the way recovery does, to tell how much of it will be replayed:
// recovery stops at the first frame whose checksum fails and drops every later commit in
// silence. Commits past that point are found by checking each later frame against the
// checksum stored in the frame before it.
#include <string>

namespace eng {

struct WalReport {
  bool present = false;   // a log with at least a header
  int replayed = 0;       // commits that recovery will apply
  int lost = 0;           // intact commits past a damaged frame, which recovery drops
  bool badHeader = false; // the header fails its checksum: nothing in the log is replayed
  long bytes = 0;
  bool damaged() const { return lost > 0 || badHeader; }
};

WalReport CheckWal(const std::string& file);

}  // namespace eng
