// The words a player must read on the first start are drawn large enough on a phone: laid out
// as the renderer lays them out (shrunk to fit their boxes), the consent panel's texts stay at
// 14 reference points or more.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/TextLayout.h"
#include "common/GameOptions.h"

namespace {

bool fontsPresent() {
  std::FILE* f = std::fopen(plat::FontAtlas::kDefaultRegular, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

}  // namespace

TEST(ReadableText, ConsentTextsAreAtLeastFourteenPoints) {
  if (!fontsPresent()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  plat::FontAtlas atlas;
  std::string err;
  ASSERT_TRUE(atlas.load(plat::FontAtlas::kDefaultRegular, plat::FontAtlas::kDefaultBold, &err)) << err;
  const auto dir = std::filesystem::temp_directory_path() / ("dockhop-readable-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  app::Options o = GameOptions(dir);
  {
    app::GameSession s;
    ASSERT_EQ(app::OpenSession(o, 1, {}, s, err), 0) << err;
    s.engine->step(3);
    plat::TextLayout layout;
    std::vector<plat::TextQuad> quads;
    int checked = 0;
    for (const eng::UIDrawItem& d : s.engine->ui.drawList()) {
      const auto* t = dynamic_cast<const eng::Text*>(d.graphic);
      if (!t || t->text.empty() || t->gameObject().path().rfind("Canvas/ConsentPanel/", 0) != 0) continue;
      plat::TextStyle st;
      st.fontSize = t->fontSize * d.scale.y;
      st.bold = t->bold;
      st.shrinkToFit = true;
      const plat::TextResult r =
          layout.layout(atlas, t->text, {d.rect.min.x, d.rect.min.y, d.rect.width(), d.rect.height()}, st, quads);
      EXPECT_GE(r.fontSize, 14.f) << t->gameObject().path() << ": \"" << t->text << "\"";
      ++checked;
    }
    EXPECT_GE(checked, 5);  // title, sentence, two boxes, link, accept
  }
  std::filesystem::remove_all(dir);
}
