# The phone-browser build, two ways from the same program and assets:
#   build/web/tessit.html  one self-contained page that also opens from the disk;
#   build/web/site/        the installable page: program as .js + .wasm, assets in a data file,
#                          manifest, icons, service worker and precompressed copies.
# The program's own pieces, all but the desktop's entry and its backend choice.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX ".*/(main|Game)\\.cpp$")

set(WEB_SHELL ${CMAKE_SOURCE_DIR}/src/app/web/shell.html)
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${TESSIT_ASSETS_DIR}/Images/* ${TESSIT_ASSETS_DIR}/ui/*
  ${TESSIT_ASSETS_DIR}/sounds/*)

# The interface font cut down to the characters the game draws (printable ASCII: level numbers,
# scores, labels), with Debian's fonttools; the whole font is 700 KB, this is a few dozen.
set(WEB_FONT_FULL /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(WEB_FONT ${CMAKE_BINARY_DIR}/fonts/ui.ttf)
find_program(PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(OUTPUT ${WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${PYFTSUBSET} ${WEB_FONT_FULL} --unicodes=U+0020-007E --layout-features=kern
    --no-hinting --output-file=${WEB_FONT}
  DEPENDS ${WEB_FONT_FULL}
  COMMENT "Cutting the interface font down to the characters the game draws")
add_custom_target(web_font DEPENDS ${WEB_FONT})

set(WEB_ASSET_FILES
  "${TESSIT_ASSETS_DIR}/Images@/assets/Images"
  "${TESSIT_ASSETS_DIR}/ui@/assets/ui"
  "${TESSIT_ASSETS_DIR}/sounds@/assets/sounds"
  "${TESSIT_ASSETS_DIR}/deploy.ini@/assets/deploy.ini"
  "${WEB_FONT}@/assets/fonts/ui.ttf")

set(WEB_LINK_OPTIONS
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  -sMAX_WEBGL_VERSION=2)

# The program, compiled once for both pages; they differ only in how the assets travel.
add_library(tessit_web_program OBJECT ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp
  ${WEB_APP_SOURCES})
target_link_libraries(tessit_web_program PUBLIC game engine_web)
# Where the page finds its assets.
target_compile_definitions(tessit_web_program PRIVATE TESSIT_ASSETS_DIR="/assets")

# The single page: program and assets inside the HTML file.
add_executable(tessit)
target_link_libraries(tessit PRIVATE tessit_web_program)
add_dependencies(tessit web_font)
set_target_properties(tessit PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${WEB_SHELL};${WEB_ASSETS};${WEB_FONT}")
list(TRANSFORM WEB_ASSET_FILES PREPEND "SHELL:--embed-file " OUTPUT_VARIABLE WEB_EMBED)
target_link_options(tessit PRIVATE ${WEB_LINK_OPTIONS} -sSINGLE_FILE=1 --shell-file ${WEB_SHELL}
  ${WEB_EMBED})

# The installable page's program: tessit_site.js, .wasm and .data (the assets, loaded by the
# page itself with a progress bar), put together with the page by tools/site/build.js.
add_executable(tessit_site)
target_link_libraries(tessit_site PRIVATE tessit_web_program)
add_dependencies(tessit_site web_font)
set_target_properties(tessit_site PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${WEB_ASSETS};${WEB_FONT}")
list(TRANSFORM WEB_ASSET_FILES PREPEND "SHELL:--preload-file " OUTPUT_VARIABLE WEB_PRELOAD)
target_link_options(tessit_site PRIVATE ${WEB_LINK_OPTIONS} ${WEB_PRELOAD})

set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(SITE_TOOL ${CMAKE_SOURCE_DIR}/tools/site)
file(GLOB SITE_ICONS CONFIGURE_DEPENDS ${TESSIT_ASSETS_DIR}/app/*.png)
add_custom_command(OUTPUT ${SITE_DIR}/index.html
  COMMAND node ${SITE_TOOL}/build.js --program ${CMAKE_BINARY_DIR}/tessit_site
    --shell ${WEB_SHELL} --loader ${CMAKE_SOURCE_DIR}/src/app/web/loader.js
    --icons ${TESSIT_ASSETS_DIR}/app --out ${SITE_DIR}
  DEPENDS tessit_site ${WEB_SHELL} ${CMAKE_SOURCE_DIR}/src/app/web/loader.js ${SITE_TOOL}/build.js
    ${SITE_ICONS}
  COMMENT "Putting the installable page together in ${SITE_DIR}")
add_custom_target(site ALL DEPENDS ${SITE_DIR}/index.html)
