/*
 * Saves an RGBA buffer as a PNG and reverses the row order of a pixel buffer, each after checking
 * that the buffer is large enough.
 */
#include "platform/gl/Png.h"

#include <algorithm>
#include <cstddef>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if __has_include(<stb/stb_image_write.h>)
#include <stb/stb_image_write.h>
#else
#include <stb_image_write.h>
#endif

namespace plat {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  // Widening to size_t before multiplying keeps the product out of int; a longer buffer passes and
  // its tail is ignored.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    if (error) *error = "png: no image to write (" + std::to_string(width) + "x" +
                        std::to_string(height) + ")";
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "png: cannot write " + path;
    return false;
  }
  return true;
}

void flipRows(std::vector<uint8_t>& p, int width, int height, int channels) {
  const size_t row = size_t(width) * size_t(channels);
  if (p.size() < row * size_t(height)) return;
  // With height 5, rows 0 and 4 swap, then 1 and 3; row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(p.begin() + std::ptrdiff_t(row * size_t(y)),
                     p.begin() + std::ptrdiff_t(row * size_t(y + 1)),
                     p.begin() + std::ptrdiff_t(row * size_t(height - 1 - y)));
}

}  // namespace plat
