/*
 * Checks PNG writing by reading the file back with stb_image, the error reports for input that
 * cannot be written, and the in-place row flip. All of them work on tightly packed RGBA bytes,
 * four to a pixel, from one shared pattern.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if __has_include(<stb/stb_image.h>)
#include <stb/stb_image.h>
#else
#include <stb_image.h>
#endif

#include "platform/gl/Png.h"

using namespace plat;

namespace {

// Red follows the column and green the row, so swapped axes or misplaced rows show up as differing
// bytes.
std::vector<uint8_t> pattern(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &p[(size_t(y) * w + x) * 4];
      q[0] = uint8_t(x * 40);
      q[1] = uint8_t(y * 30);
      q[2] = uint8_t(x ^ y);
      q[3] = 255;
    }
  return p;
}

TEST(Png, WritesWhatReadsBack) {
  const int w = 5, h = 7;
  auto px = pattern(w, h);
  auto path = (std::filesystem::temp_directory_path() / "dockhop_png_test.png").string();
  std::string error;
  ASSERT_TRUE(writePng(path, w, h, px, &error)) << error;
  int rw = 0, rh = 0, n = 0;
  // The final 4 makes the loader return RGBA whatever the file stores, so the buffer matches px in
  // size.
  unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &n, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(std::vector<uint8_t>(back, back + px.size()), px);
  stbi_image_free(back);
  std::remove(path.c_str());
}

TEST(Png, RefusesBadInputWithAMessage) {
  std::string error;
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", 2, 2, pattern(2, 2), &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
  // A 2 x 2 pattern has 16 bytes where 4 x 4 needs 64.
  EXPECT_FALSE(writePng("x.png", 4, 4, pattern(2, 2), &error));  // too few pixels
  EXPECT_FALSE(writePng("x.png", 0, 4, {}, &error));
}

TEST(Png, FlipRowsTurnsTheImageUpsideDown) {
  // Odd heights have a middle row that must stay put; height 1 is nothing else.
  for (int h : {1, 2, 3, 6}) {
    auto px = pattern(3, h), flipped = px;
    flipRows(flipped, 3, h);
    for (int y = 0; y < h; ++y)
      EXPECT_TRUE(std::equal(px.begin() + y * 12, px.begin() + y * 12 + 12,
                             flipped.begin() + (h - 1 - y) * 12))
          << "height " << h << " row " << y;
  }
}

}  // namespace
