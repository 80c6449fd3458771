# The runner's own tests: the desktop pieces are unit-tested in sdl_tests; the end-to-end
# tests drive `fitness-trail-demo` (the runner with a test scene instead of the game)
# headless from scripts, and once in a window under Xvfb.
if(TARGET sdl_tests)
  target_link_libraries(sdl_tests PRIVATE ft_runner)
endif()

set(FT_E2E_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(fitness-trail-demo ${FT_E2E_DIR}/demo/DemoMain.cpp ${FT_E2E_DIR}/demo/DemoLayer.cpp)
target_link_libraries(fitness-trail-demo PRIVATE ft_runner ft_engine)
target_compile_options(fitness-trail-demo PRIVATE ${FT_WARNINGS})

file(GLOB FT_E2E_SOURCES CONFIGURE_DEPENDS ${FT_E2E_DIR}/*.cpp)
add_executable(e2e_tests ${FT_E2E_SOURCES})
target_link_libraries(e2e_tests PRIVATE ft_root_tests)
target_link_libraries(e2e_tests PRIVATE nlohmann_json::nlohmann_json PkgConfig::SDL2
  GTest::gtest GTest::gtest_main)
target_compile_options(e2e_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(e2e_tests PRIVATE
  FT_DEMO_RUNNER="$<TARGET_FILE:fitness-trail-demo>"
  FT_DEMO_RESOURCES="${FT_E2E_DIR}/data")
add_dependencies(e2e_tests fitness-trail-demo)
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# A whole round of rope skipping through the real game (owned by the rope-skipping tests).
include(${CMAKE_CURRENT_LIST_DIR}/rope_round.cmake)
# A whole round of yoga, steered by arrow keys (owned by the yoga tests).
include(${CMAKE_CURRENT_LIST_DIR}/yoga_round.cmake)
# A whole round of the barbell through the real game (owned by the barbell tests).
include(${CMAKE_CURRENT_LIST_DIR}/barbell_round.cmake)
# A whole round of chin-ups, dragged (owned by the chin-up tests).
include(${CMAKE_CURRENT_LIST_DIR}/chin_round.cmake)
# A whole round of boxing, played by a bot that reads the dumps (owned by the boxing tests).
include(${CMAKE_CURRENT_LIST_DIR}/boxing_round.cmake)
# A whole round of the bike through the real game (owned by the bike tests).
include(${CMAKE_CURRENT_LIST_DIR}/bike_round.cmake)
# A whole round on the trampoline (owned by the trampoline tests).
include(${CMAKE_CURRENT_LIST_DIR}/trampoline_round.cmake)
# The dumbbell station through a failed round and its replay (owned by the dumbbell tests).
include(${CMAKE_CURRENT_LIST_DIR}/dumbbell_round.cmake)
# The rope round from a copy of the pack with a damaged picture.
include(${CMAKE_CURRENT_LIST_DIR}/damaged_pack.cmake)
# The whole course, station after station, played by a bot that reads the dumps.
include(${CMAKE_CURRENT_LIST_DIR}/whole_course.cmake)
# Drawing only for screenshots changes no dump and no screenshot.
include(${CMAKE_CURRENT_LIST_DIR}/fast_headless.cmake)
