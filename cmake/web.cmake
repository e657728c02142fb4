# The game for the browser, built with Emscripten (`make web`). Standard input
# and output go through web/emscripten/console_library.js: every flushed byte reaches the
# page at once, and a read sleeps, by Asyncify, until the player sends a
# line: three-cities.js with its three-cities.wasm, which the one-file page
# carries inside it (web/tools/build-site.js).
set(web_link_options
  -sMODULARIZE=1 -sEXPORT_NAME=createThreeCities
  -sASYNCIFY -sASYNCIFY_IMPORTS=wasi_snapshot_preview1.fd_read
  --js-library ${PROJECT_SOURCE_DIR}/web/emscripten/console_library.js
  --post-js ${PROJECT_SOURCE_DIR}/web/emscripten/post.js
  # The game needs no file system, and the exit status must reach the page.
  -sFILESYSTEM=0 -sEXIT_RUNTIME=1
  # The board of the page asks for a player's cities (src/webBoard.cpp).
  -sEXPORTED_FUNCTIONS=_main,_threeCitiesBoard,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
target_sources(three-cities PRIVATE src/webBoard.cpp)
set_target_properties(three-cities PROPERTIES SUFFIX .js
  LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/emscripten/console_library.js;${PROJECT_SOURCE_DIR}/web/emscripten/post.js")
target_link_options(three-cities PRIVATE ${web_link_options})
