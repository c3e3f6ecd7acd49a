#include "engine/data/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/text/OneLine.h"

namespace eng {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads until end of file or n bytes; false on a read error.
bool readAll(int fd, char* p, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, p + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return true;
}

std::string tooLarge(size_t maxBytes) {
  return maxBytes >= (size_t{1} << 20) ? "is larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                       : "is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

bool readTextFile(const std::string& file, std::string& text, std::string& error, size_t maxBytes) {
  text.clear();
  const auto fail = [&](const std::string& why) {
    error = oneLine(file) + ": " + why;
    text.clear();
    return false;
  };
  if (file.empty()) return fail("no file named");
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
  if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file");
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return fail(tooLarge(maxBytes));
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    if (!readAll(f.fd, text.data(), text.size(), got))
      return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    text.resize(got);
    return true;
  }
  // A pipe, a device or a file that does not know its size (/proc): read in blocks up to the limit.
  size_t used = 0;
  for (;;) {
    // One byte past the limit tells a file of exactly the limit from a larger one.
    if (used > maxBytes) return fail(tooLarge(maxBytes));
    text.resize(std::min(maxBytes + 1, used + (size_t{64} << 10)));
    size_t got = 0;
    if (!readAll(f.fd, text.data() + used, text.size() - used, got))
      return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    used += got;
    if (used < text.size()) break;
  }
  text.resize(used);
  return true;
}

}  // namespace eng
