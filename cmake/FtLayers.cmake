# The layers of the game, as the build sees them. Every layer's headers are reachable only
# through its own include root, a folder of links under build/layers/<root>/ that mirrors
# the source paths ("flow/FT_MapScene.hpp"); nothing puts the source tree itself on an
# include path. A target sees a layer's headers only if it links that layer's root, and the
# roots link along the arrows:
#
#   engine <- bridge (shell/bridge: host bridge and facades) <- toolkit <- flow
#          <- games (contract) <- games/<station> (one each);
#   flow <- startup (shell/startup: start-up side)
#   bridge <- bridge_jni (shell/bridge/jni, the only root with <jni.h>; desktop only)
#
# flow sees of games/ only the two delegate interfaces. So an include that points the wrong
# way ("flow/..." from toolkit, a station from flow, one station from another) is "No such
# file" at compile time.

set(FT_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# ft_include_root(<name> [DIRS <dir>...] [FILES <file>...] [DEPS <root>...])
# Paths are relative to the source root. Makes the INTERFACE target <name> whose include
# directory holds links to exactly those folders and files, and which brings the roots
# of DEPS along.
function(ft_include_root name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;DEPS" ${ARGN})
  set(root ${FT_LAYERS_DIR}/${name})
  # Made afresh: a link left from an earlier layout (a folder's link where its files' links
  # now go) would otherwise take the new links into the source tree. Links are removed,
  # never followed.
  file(REMOVE_RECURSE ${root})
  foreach(rel ${ARG_DIRS} ${ARG_FILES})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${rel} ${root}/${rel} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${root})
  if(ARG_DEPS)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ft_layer_objects(<target> ROOT <root> SOURCES <file>...): the layer's code, compiled
# against its own root (and, through it, the roots below).
function(ft_layer_objects target)
  cmake_parse_arguments(ARG "" "ROOT" "SOURCES" ${ARGN})
  add_library(${target} OBJECT ${ARG_SOURCES})
  target_link_libraries(${target} PUBLIC ${ARG_ROOT})
  target_compile_options(${target} PRIVATE ${FT_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY FT_GAME_OBJECT_LIBRARIES ${target})
endfunction()

# Headers of one folder, relative to the source root, optionally without some base names.
function(ft_headers out folder)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB files RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.hpp)
  set(kept "")
  foreach(f ${files})
    get_filename_component(base ${f} NAME_WE)
    if(NOT base IN_LIST ARG_EXCEPT)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()
