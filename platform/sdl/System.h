#pragma once
// The system browser and the per-user data directory.
#include <string>
#include <string_view>

namespace plat {

// An http or https address with a host and nothing a browser launcher could misread
// (no spaces, quotes or control characters).
bool isWebAddress(std::string_view url);

// Opens the address in the system browser; never through a shell. False with a message if the
// address is not a web address or the system refuses.
bool openURL(std::string_view url, std::string* error);

// The writable data directory for this user (created if needed), ending in a separator;
// empty if the system has none.
std::string prefPath(const char* organisation, const char* application);

}  // namespace plat
