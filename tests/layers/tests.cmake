# The layers hold: each probe is one file that includes one header, compiled with exactly
# what one layer's code is compiled with. An include that points the wrong way must fail
# with "No such file"; the allowed ones next to them must compile, so a failure is the
# layer's and not the probe's.
#   name | the layer's root | the header | FAIL or PASS
set(FT_LAYER_PROBES
  "engine_includes_bridge|ft_root_engine|shell/bridge/HostBridge.hpp|FAIL"
  "engine_includes_toolkit|ft_root_engine|toolkit/FitnessUtil.hpp|FAIL"
  "engine_includes_sdl_backend|ft_root_engine|engine/platform/sdl/SdlRenderer.hpp|FAIL"
  "bridge_includes_toolkit|ft_root_bridge|toolkit/FT_BaseLayer.hpp|FAIL"
  "bridge_includes_jni|ft_root_bridge|jni.h|FAIL"
  "bridge_jni_includes_jni|ft_root_bridge_jni|jni.h|PASS"
  "toolkit_includes_bridge_jni|ft_root_toolkit|shell/bridge/jni/JniText.hpp|FAIL"
  "bridge_includes_startup|ft_root_bridge|shell/startup/AppDelegate.hpp|FAIL"
  "toolkit_includes_flow|ft_root_toolkit|flow/FT_MapScene.hpp|FAIL"
  "toolkit_includes_bridge|ft_root_toolkit|shell/bridge/HostEntries.hpp|PASS"
  "flow_includes_contract|ft_root_flow|games/FT_MiniGameContract.hpp|FAIL"
  "flow_includes_a_station|ft_root_flow|games/rope_skipping/FT_RopeSkippingScene.hpp|FAIL"
  "flow_includes_startup|ft_root_flow|shell/startup/AppDelegate.hpp|FAIL"
  "flow_includes_a_delegate|ft_root_flow|games/FT_GameOverFinishedDelegate.hpp|PASS"
  "contract_includes_a_station|ft_root_games|games/rope_skipping/FT_RopeSkippingScene.hpp|FAIL"
  "contract_includes_flow|ft_root_games|flow/FT_Result.hpp|PASS"
  "startup_includes_a_station|ft_root_startup|games/rope_skipping/FT_RopeSkippingScene.hpp|FAIL"
  "station_includes_startup|ft_root_station_rope_skipping|shell/startup/GameStartup.hpp|FAIL"
  "startup_includes_bridge|ft_root_startup|shell/bridge/HostBridge.hpp|PASS"
  "station_includes_its_own_folder|ft_root_station_rope_skipping|games/rope_skipping/RopeTag.hpp|PASS")
# One station may not see another.
get_property(FT_STATIONS GLOBAL PROPERTY FT_STATIONS)
list(LENGTH FT_STATIONS FT_STATION_COUNT)
if(FT_STATION_COUNT GREATER 1)
  list(GET FT_STATIONS 0 first)
  list(GET FT_STATIONS 1 second)
  file(GLOB second_headers ${CMAKE_SOURCE_DIR}/games/${second}/*.hpp)
  if(second_headers)
    list(GET second_headers 0 header)
    get_filename_component(header ${header} NAME)
    list(APPEND FT_LAYER_PROBES
      "station_includes_another_station|ft_root_station_${first}|games/${second}/${header}|FAIL")
  endif()
endif()

foreach(probe ${FT_LAYER_PROBES})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 name)
  list(GET parts 1 root)
  list(GET parts 2 header)
  list(GET parts 3 expect)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/${name}.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n")
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL ${src})
  target_link_libraries(layer_probe_${name} PRIVATE ${root})
  add_test(NAME layers.${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  # The probes share the build tree's ninja: one at a time.
  set_tests_properties(layers.${name} PROPERTIES RESOURCE_LOCK ft_build_tree TIMEOUT 120)
  if(expect STREQUAL "FAIL")
    set_tests_properties(layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
  endif()
endforeach()

add_test(NAME layers.director_above_transitions
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/DirectorAboveTransitions.cmake)

# The same rules read from the sources; and read from a small tree with one wrong include, to
# show the read catches one.
add_test(NAME layers.includes_point_down
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/IncludesPointDown.cmake)
set(FT_WRONG_TREE ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/wrong_tree)
file(CONFIGURE OUTPUT ${FT_WRONG_TREE}/flow/FT_Wrong.cpp
  CONTENT "#include \"games/FT_GameOverFinishedDelegate.hpp\"\n#include \"shell/startup/AppDelegate.hpp\"\n")
add_test(NAME layers.includes_point_down_catches_one
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FT_WRONG_TREE}
    -P ${CMAKE_CURRENT_LIST_DIR}/IncludesPointDown.cmake)
set_tests_properties(layers.includes_point_down_catches_one PROPERTIES
  PASS_REGULAR_EXPRESSION "flow/FT_Wrong.cpp: #include \"shell/startup/AppDelegate.hpp\"")
