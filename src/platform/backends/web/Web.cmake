# The browser backend (Emscripten): canvas, touch, WebGL, Web Audio, local storage.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backends/web/*.cpp)
add_library(engine_web STATIC ${WEB_SOURCES})
target_link_libraries(engine_web PUBLIC engine engine_render engine_gl)
