# The phone-browser page: the program, its assets and the font in one HTML file.
# The program's own pieces, all but the desktop's entry and its backend choice.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX ".*/(main|Game)\\.cpp$")

set(WEB_SHELL ${CMAKE_SOURCE_DIR}/src/app/web/shell.html)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${TESSIT_ASSETS_DIR}/*)

add_executable(tessit ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp ${WEB_APP_SOURCES})
target_link_libraries(tessit PRIVATE game engine_web)
# Where the page finds its embedded assets.
target_compile_definitions(tessit PRIVATE TESSIT_ASSETS_DIR="/assets")
set_target_properties(tessit PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${WEB_SHELL};${WEB_ASSETS}")
target_link_options(tessit PRIVATE
  -sENVIRONMENT=web
  -sSINGLE_FILE=1
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  --shell-file ${WEB_SHELL}
  "SHELL:--embed-file ${TESSIT_ASSETS_DIR}/Images@/assets/Images"
  "SHELL:--embed-file ${TESSIT_ASSETS_DIR}/ui@/assets/ui"
  "SHELL:--embed-file ${TESSIT_ASSETS_DIR}/sounds@/assets/sounds"
  "SHELL:--embed-file ${TESSIT_ASSETS_DIR}/deploy.ini@/assets/deploy.ini"
  "SHELL:--embed-file ${WEB_FONT}@/assets/fonts/ui.ttf")

# What `make web-serve` serves: the page in a folder of its own, apart from the build's files.
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_command(OUTPUT ${WEB_SITE}/tessit.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tessit> ${WEB_SITE}/tessit.html
  DEPENDS tessit
  VERBATIM)
add_custom_target(web_site ALL DEPENDS ${WEB_SITE}/tessit.html)
