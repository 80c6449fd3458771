# The libraries of the web build, as the targets the desktop build gets from find_package
# and pkg-config, made from the WebAssembly builds of scripts/web-libs.sh in FT_WEB_PREFIX.
# They are linked by path: naming them (-lSDL2_mixer) would make emcc use its own ports.
set(FT_WEB_PREFIX "" CACHE PATH "Install prefix of the web libraries (scripts/web-libs.sh)")
if(NOT EXISTS "${FT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "FT_WEB_PREFIX must name the prefix scripts/web-libs.sh prints")
endif()

function(ft_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "${FT_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${FT_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

ft_web_library(SQLite::SQLite3 sqlite3)
ft_web_library(PNG::PNG png16 z)
ft_web_library(pugixml::pugixml pugixml)
ft_web_library(PkgConfig::PIXMAN pixman-1)
set_property(TARGET PkgConfig::PIXMAN APPEND PROPERTY
  INTERFACE_INCLUDE_DIRECTORIES "${FT_WEB_PREFIX}/include/pixman-1")
ft_web_library(PkgConfig::SDL2 SDL2_mixer SDL2_image SDL2)
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY
  INTERFACE_INCLUDE_DIRECTORIES "${FT_WEB_PREFIX}/include/SDL2")
# One thread: the standard library's mutexes are there and cost nothing.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
