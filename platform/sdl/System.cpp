/*
 * Opens checked web addresses through SDL and fetches the per-user data path as a std::string.
 */
#include "platform/sdl/System.h"

#include <SDL.h>

#include "engine/services/Browser.h"

namespace plat {

bool isWebAddress(std::string_view url) { return eng::isOpenableUrl(std::string(url)); }

bool openURL(std::string_view url, std::string* error) {
  if (!isWebAddress(url)) {
    if (error) *error = "not an http or https address";
    return false;
  }
  // SDL_OpenURL needs a null-terminated string, which a string_view does not promise.
  std::string s(url);
  if (SDL_OpenURL(s.c_str()) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

std::string prefPath(const char* organisation, const char* application) {
  char* p = SDL_GetPrefPath(organisation, application);
  if (!p) return {};
  std::string s(p);
  // SDL allocated the path, so SDL_free releases it after the copy.
  SDL_free(p);
  return s;
}

}  // namespace plat
