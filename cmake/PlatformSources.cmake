# A facility that differs between the desktop and the browser keeps both forms side by side:
# Name.cpp (shared), NameDesktop.cpp and NameWeb.cpp. The build takes the form of its platform.
# Desktop sources built on libraries the browser build does not have are listed in
# QUIVER_DESKTOP_ONLY_SOURCES (paths relative to the source tree).
set(QUIVER_DESKTOP_ONLY_SOURCES engine/video/AvSupport.cpp engine/core/ModuleLoader.cpp)
# Sources of the desktop's modules (libquiver_av.so, libquiver_http.so: the top CMakeLists.txt), never
# part of the engine library.
set(QUIVER_MODULE_SOURCES engine/video/AvModule.cpp engine/net/HttpModule.cpp)

function(quiver_platform_sources var)
  set(sources ${${var}})
  foreach(path ${QUIVER_MODULE_SOURCES})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${path})
  endforeach()
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "Desktop\\.cpp$")
    foreach(path ${QUIVER_DESKTOP_ONLY_SOURCES})
      list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${path})
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "Web\\.cpp$")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()
