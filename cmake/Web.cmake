# The web build's libraries. emscripten's find_package cannot see Debian's packages, and its ports
# download at build time: the header-only libraries come from Debian's headers through a private
# include folder (only the libraries named here, never /usr/include itself), SDL2 and SQLite from
# scripts/web-deps (Debian's sources built for the web).
set(DOCKHOP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "SDL2 and SQLite built for the web")
if(NOT EXISTS "${DOCKHOP_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${DOCKHOP_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "web: no SDL2 or SQLite for the web in ${DOCKHOP_WEB_DEPS}; run scripts/web-deps (scripts/web does)")
endif()

set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}/GL")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "web: /usr/include/${dir} is missing; run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_include}/${dir}" SYMBOLIC)
endforeach()
# The renderer's function types; the rest of GL/ comes from emscripten's own headers.
file(CREATE_LINK "/usr/include/GL/glcorearb.h" "${web_include}/GL/glcorearb.h" SYMBOLIC)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${web_include}")
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${DOCKHOP_WEB_DEPS}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${DOCKHOP_WEB_DEPS}/include")
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${DOCKHOP_WEB_DEPS}/lib/libSDL2.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${DOCKHOP_WEB_DEPS}/include/SDL2")
# Its libc++ has only <experimental/coroutine>, which the engine's shim falls back to.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# WebGL comes with emscripten's runtime.
add_library(OpenGL::GL INTERFACE IMPORTED)
target_link_options(OpenGL::GL INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
