/*
 * Cuts label text into character and icon runs, looks up a label's own icons, and declares its
 * fields and callable method. The splitter tests for a whole tag at each '<'; whatever fails the
 * test stays in the pending characters.
 */
#include "engine/ui/Text.h"

namespace eng {

namespace {
constexpr std::string_view kTag = "<sprite=";

// Length of a well-formed "<sprite=N>" at the start of s (0 if none), with N in *index.
size_t matchTag(std::string_view s, int* index) {
  if (s.substr(0, kTag.size()) != kTag) return 0;
  size_t i = kTag.size();
  int n = 0, digits = 0;
  // Four digits at most keep n within 9999. A fifth digit fails the '>' test below, so the tag
  // stays plain text.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 4) {
    n = n * 10 + (s[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= s.size() || s[i] != '>') return 0;
  *index = n;
  return i + 1;
}
}  // namespace

void SplitTextRuns(std::string_view s, std::vector<TextRun>& out) {
  out.clear();
  size_t start = 0;  // of the pending characters
  for (size_t i = 0; i < s.size();) {
    int index = 0;
    const size_t len = s[i] == '<' ? matchTag(s.substr(i), &index) : 0;
    if (!len) {
      ++i;
      continue;
    }
    // For "ab<sprite=2>c" the tag starts at 2 and is 10 long: runs "ab", icon 2, then "c" from 12.
    if (i > start) out.push_back({TextRun::Chars, s.substr(start, i - start), -1});
    out.push_back({TextRun::Icon, {}, index});
    i += len;
    start = i;
  }
  if (start < s.size()) out.push_back({TextRun::Chars, s.substr(start), -1});
}

std::vector<TextRun> SplitTextRuns(std::string_view s) {
  std::vector<TextRun> out;
  SplitTextRuns(s, out);
  return out;
}

Sprite* Text::icon(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= icons.size()) return nullptr;
  return icons[static_cast<size_t>(i)].get();
}

void Text::fields(Fields& f) {
  graphicFields(f);
  f("text", text);
  f("fontSize", fontSize, {.min = 0});
  f("alignment", alignment, {.min = 0, .max = static_cast<int>(TextAlign::LowerRight)});
  f("bold", bold);
  f("icons", icons);
}

void Text::methods(Methods& m) { m("SetText", &Text::SetText); }

}  // namespace eng
