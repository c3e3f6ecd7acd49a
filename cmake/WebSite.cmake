# The web site in build/web/site: the game (index.html, .js, .wasm, .data with the scene and the
# subset fonts), its icons, manifest, service worker and the privacy page.
set(DOCKHOP_WEB_PYTHON "/usr/bin/python3" CACHE FILEPATH "Debian's python3, with python3-fonttools")
set(web_src "${CMAKE_SOURCE_DIR}/platform/web")
set(web_site "${CMAKE_BINARY_DIR}/site")
set(web_game "${CMAKE_BINARY_DIR}/game")  # the linker's output, which the site is made from
set(web_assets "${CMAKE_BINARY_DIR}/assets")
set(web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_scene "${CMAKE_SOURCE_DIR}/data/scenes/MainGame.json")

# What the game reads at run time, packed into index.data: only the scene and the fonts it uses.
add_custom_command(
  OUTPUT ${web_assets}/fonts/DejaVuSans.ttf ${web_assets}/fonts/DejaVuSans-Bold.ttf ${web_assets}/data/scenes/MainGame.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_assets}/data/scenes
  COMMAND ${CMAKE_COMMAND} -E copy ${web_scene} ${web_assets}/data/scenes/MainGame.json
  COMMAND ${DOCKHOP_WEB_PYTHON} ${web_src}/site.py fonts ${web_assets}/fonts ${web_fonts}
  DEPENDS ${web_src}/site.py ${web_scene} ${web_fonts}
  COMMENT "web: the scene and the fonts subset to what the game shows"
  VERBATIM)
add_custom_target(web_assets DEPENDS ${web_assets}/fonts/DejaVuSans.ttf ${web_assets}/data/scenes/MainGame.json)

add_executable(dockhop-web web.cpp DeviceBridges.cpp)
target_link_libraries(dockhop-web PRIVATE apprt platform)
target_compile_definitions(dockhop-web PRIVATE DOCKHOP_VERSION="${PROJECT_VERSION}")
add_dependencies(dockhop-web web_assets)
set_target_properties(dockhop-web PROPERTIES
  OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${web_game}
  LINK_DEPENDS "${web_src}/shell.html;${web_src}/pre.js;${web_assets}/data/scenes/MainGame.json;${web_assets}/fonts/DejaVuSans.ttf")
target_link_options(dockhop-web PRIVATE
  -sUSE_SDL=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  --pre-js ${web_src}/pre.js
  --shell-file ${web_src}/shell.html -sMINIFY_HTML=0
  --preload-file ${web_assets}@/)

# The site: the game's files named after their contents, the page naming them, icons, manifest,
# offline and privacy pages and the service worker that lists what it caches: on every build,
# since the worker's cache is named after the files (cheap; icons are drawn only when missing).
add_custom_target(web_site ALL
  COMMAND ${DOCKHOP_WEB_PYTHON} ${web_src}/site.py finish ${web_game} ${web_site} ${CMAKE_SOURCE_DIR}
  COMMENT "web: icons, manifest and service worker"
  VERBATIM)
add_dependencies(web_site dockhop-web)
