#pragma once
// PNG screenshots through stb_image_write.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Writes 8-bit RGBA pixels, rows top to bottom. False with a message when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// Turns GL's bottom-up rows into top-down rows in place.
void flipRows(std::vector<uint8_t>& pixels, int width, int height, int channels = 4);

}  // namespace plat
