#include "engine/data/SceneData.h"

#include <cstring>

#include "engine/data/LoadMessages.h"
#include "engine/text/OneLine.h"
#include "engine/data/TextFile.h"

namespace eng {

bool parseSceneText(std::string_view text, const std::string& label, SceneData& out, std::vector<std::string>& errors) {
  out.label = label;
  // A parse takes several times the text: larger scenes are refused before it.
  if (text.size() > kMaxSceneBytes) {
    errors.push_back(oneLine(label + ": is larger than " + std::to_string(kMaxSceneBytes >> 20) +
                             " MiB, more than any scene"));
    return false;
  }
  // The JSON parser takes a NUL for the end of the text and would ignore whatever follows it.
  if (const void* nul = std::memchr(text.data(), 0, text.size())) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
    errors.push_back(oneLine(label + ": " + data::whereInText(text, at + 1) + ": a NUL byte; scene data is text"));
    return false;
  }
  if (data::JsonTree::Error e; !out.tree.parse(text, e)) {
    errors.push_back(oneLine(label + ": " + (e.byte ? data::whereInText(text, e.byte) : "(top level)") +
                             ": malformed JSON: " + data::parseReason(e.message)));
    return false;
  }
  return true;
}

bool parseSceneFile(const std::string& file, SceneData& out, std::vector<std::string>& errors) {
  std::string text, error;
  if (!readTextFile(file, text, error, kMaxSceneBytes)) {
    errors.push_back(error);
    return false;
  }
  return parseSceneText(text, file, out, errors);
}

}  // namespace eng
