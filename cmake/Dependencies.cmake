# Every third-party library the engine is built on, gathered into one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)
find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(QDEPS REQUIRED IMPORTED_TARGET epoxy freetype2 bullet openal sndfile assimp)
# Video decoding: only the video module links it (opened when a clip is first read).
pkg_check_modules(QAV REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)

find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(MBEDCRYPTO_LIB mbedcrypto REQUIRED)
find_library(STB_LIB stb REQUIRED)
# Source lines in crash stack traces (backward-cpp reads the debug information through libdw).
find_library(DW_LIB dw REQUIRED)

add_library(quiver_deps INTERFACE)
target_include_directories(quiver_deps SYSTEM INTERFACE /usr/include/recastnavigation /usr/include/stb)
target_link_libraries(quiver_deps INTERFACE
  glm::glm nlohmann_json::nlohmann_json spdlog::spdlog fmt::fmt pugixml CLI11::CLI11
  SDL2::SDL2 PkgConfig::QDEPS
  ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB} ${MBEDCRYPTO_LIB} ${STB_LIB} ${DW_LIB} Threads::Threads
  ${CMAKE_DL_LIBS})
target_compile_definitions(quiver_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL SPDLOG_FMT_EXTERNAL)
