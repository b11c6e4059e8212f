# The libraries of the browser build: those with code were built for the web from Debian's source
# packages by scripts/web into QUIVER_WEB_PREFIX; the header-only ones come from their Debian
# packages, seen through a folder of their own so that no other host header reaches the compiler.
set(QUIVER_WEB_PREFIX "" CACHE PATH
  "Where scripts/web installed the libraries built for the web")
if(NOT QUIVER_WEB_PREFIX OR NOT EXISTS "${QUIVER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${QUIVER_WEB_PREFIX}: build with scripts/web")
endif()

set(QUIVER_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QUIVER_WEB_HEADERS})
foreach(header glm nlohmann spdlog fmt CLI stb fast_float tiny_gltf.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: scripts/web installs its package")
  endif()
  file(CREATE_LINK /usr/include/${header} ${QUIVER_WEB_HEADERS}/${header} SYMBOLIC)
endforeach()

add_library(quiver_deps INTERFACE)
target_include_directories(quiver_deps SYSTEM INTERFACE
  ${QUIVER_WEB_PREFIX}/include ${QUIVER_WEB_PREFIX}/include/SDL2 ${QUIVER_WEB_PREFIX}/include/freetype2
  ${QUIVER_WEB_PREFIX}/include/bullet ${QUIVER_WEB_PREFIX}/include/recastnavigation
  ${QUIVER_WEB_HEADERS} ${QUIVER_WEB_HEADERS}/stb)
target_link_directories(quiver_deps INTERFACE ${QUIVER_WEB_PREFIX}/lib)
target_link_libraries(quiver_deps INTERFACE
  SDL2 BulletDynamics BulletCollision LinearMath DetourCrowd Detour Recast freetype mbedcrypto pugixml
  openal idbfs.js)
target_compile_definitions(quiver_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY QUIVER_WEB)
# C++ exceptions are part of the game's error handling (bad files are reported, not fatal).
target_compile_options(quiver_deps INTERFACE -fexceptions)
# Precompiled headers without the time stamps of their inputs: the same headers give the same
# file, so ccache (scripts/web) finds the objects built on them again after a fresh configure.
target_compile_options(quiver_deps INTERFACE "SHELL:-Xclang -fno-pch-timestamp")
target_link_options(quiver_deps INTERFACE -fexceptions)

# Types register themselves from static initialisers, so the game's libraries are linked whole;
# CMake knows no whole-archive form for emscripten's linker (wasm-ld), which has the usual flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
