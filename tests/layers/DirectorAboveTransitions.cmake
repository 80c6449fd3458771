# The director sits above the scenes: a transition reaches it only through TransitionHost,
# so no file of the transition includes the director.
foreach(f engine/scene/TransitionScene.hpp engine/scene/TransitionScene.cpp
          engine/scene/TransitionHost.hpp)
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "#include \"engine/core/Director.hpp\"")
  if(lines)
    message(FATAL_ERROR "${f} includes the director")
  endif()
endforeach()
