#pragma once
// Shortens coin amounts with K and M for the HUD's coin labels.
#include <string>

class AbbrevationUtility {
 public:
  static std::string AbbreviateNumber(float num);
};
