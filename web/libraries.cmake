# The libraries of the browser build, from the folder scripts/web-libs.sh fills (passed as
# CMAKE_PREFIX_PATH), under the target names the desktop build uses, so that engine/, leveldoc/
# and Classes/ link them the same way. All are static: a page loads one module.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "LUMIGRID_WEB needs Emscripten: configure with scripts/web-build.sh")
endif()

# Exceptions are on (jsoncpp reports bad documents by throwing); no threads: a page's module
# shares no memory with workers.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads PNG and JPEG with its built-in stb code here, yet its package file asks for
# libjpeg all the same: an empty target answers for it.
add_library(JPEG::JPEG INTERFACE IMPORTED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(jsoncpp CONFIG REQUIRED)
find_library(LUMIGRID_SQLITE3 sqlite3 REQUIRED)
find_library(LUMIGRID_MPG123 mpg123 REQUIRED)
find_library(LUMIGRID_FREETYPE freetype REQUIRED)
find_library(LUMIGRID_PNG png16 REQUIRED)
find_library(LUMIGRID_ZLIB z REQUIRED)
find_path(LUMIGRID_SQLITE3_INCLUDE sqlite3.h REQUIRED)

# name: the desktop's target; then what it stands for here, unless the package defines it.
function(lumigrid_web_alias name)
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

lumigrid_web_alias(SDL2::SDL2 SDL2::SDL2-static)
lumigrid_web_alias(SDL2_image::SDL2_image SDL2_image::SDL2_image-static ${LUMIGRID_PNG} ${LUMIGRID_ZLIB})
lumigrid_web_alias(SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static ${LUMIGRID_FREETYPE} ${LUMIGRID_ZLIB})
lumigrid_web_alias(SDL2_mixer::SDL2_mixer SDL2_mixer::SDL2_mixer-static ${LUMIGRID_MPG123})
lumigrid_web_alias(SQLite::SQLite3 ${LUMIGRID_SQLITE3})
target_include_directories(SQLite::SQLite3 INTERFACE ${LUMIGRID_SQLITE3_INCLUDE})
lumigrid_web_alias(JsonCpp::JsonCpp jsoncpp_static)
# Nothing to link for these two in a page: stb is not used by the engine's code, and there are
# no threads.
lumigrid_web_alias(PkgConfig::STB)
lumigrid_web_alias(Threads::Threads)
