// Scene data from anywhere: parsed, checked, built as the game's scene and played for a few
// frames with the pointer going down and up, then loaded again from the same parse. Every refusal is one line per problem; the loader's
// JSON reader builds the same tree as nlohmann's parser.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/engine/data/TreeText.h"
#include "engine/data/JsonReader.h"
#include "engine/data/SceneData.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  eng::SceneData data;
  std::vector<std::string> errors;
  const bool parsed = eng::parseSceneText(text, "fuzz.json", data, errors);
  for (const auto& l : errors) fuzz::CheckOneLine(l);
  if (text.find('\0') == std::string_view::npos) {
    // The loader's own reader against nlohmann's, each on its own (the scene's parse falls back
    // on the reference when the reader refuses).
    eng::data::JsonTree mine, ref;
    eng::data::JsonTree::Error err;
    const bool readerOk = eng::data::JsonReader(mine).parse(text);
    const bool refOk = ref.parseReference(text, err);
    if (readerOk != refOk || refOk != parsed) std::abort();
    if (refOk && eng::test::treeText(ref) != eng::test::treeText(mine)) std::abort();
  }
  if (!parsed) return 0;
  errors.clear();
  fuzz::PlayScene(
      data, 12,
      [](long f, eng::Engine& e) {
        if (f == 3) e.input.pressButton("Canvas/HomePanel/StartButton");
        if (f == 5) e.input.setPointer(true, {270, 560});
        if (f == 9) e.input.setPointer(false, {270, 560});
      },
      errors, true);
  for (const auto& l : errors) fuzz::CheckOneLine(l);
  return 0;
}
