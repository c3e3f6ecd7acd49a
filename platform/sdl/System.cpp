#include "platform/sdl/System.h"

#include <SDL.h>

namespace plat {

bool isWebAddress(std::string_view url) {
  size_t hostStart;
  if (url.substr(0, 7) == "http://") {
    hostStart = 7;
  } else if (url.substr(0, 8) == "https://") {
    hostStart = 8;
  } else {
    return false;
  }
  if (url.size() > 2048) return false;
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
        c == '>')
      return false;
  }
  const size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string_view host = url.substr(hostStart, hostEnd == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : hostEnd - hostStart);
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool openURL(std::string_view url, std::string* error) {
  if (!isWebAddress(url)) {
    if (error) *error = "browser: not an http or https address";
    return false;
  }
  std::string s(url);
  if (SDL_OpenURL(s.c_str()) != 0) {
    if (error) *error = std::string("browser: ") + SDL_GetError();
    return false;
  }
  return true;
}

std::string prefPath(const char* organisation, const char* application) {
  char* p = SDL_GetPrefPath(organisation, application);
  if (!p) return {};
  std::string s(p);
  SDL_free(p);
  return s;
}

}  // namespace plat
