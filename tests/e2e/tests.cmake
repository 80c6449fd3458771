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
# What an X display really shows, for the window tests (a program's own screenshot shows
# what it drew, not what reached the screen).
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(X11_FOUND)
  add_executable(ft-screen-grab ${FT_E2E_DIR}/screen_grab/ScreenGrab.cpp)
  target_link_libraries(ft-screen-grab PRIVATE PkgConfig::X11 PkgConfig::SDL2)
  target_compile_options(ft-screen-grab PRIVATE ${FT_WARNINGS})
  target_compile_definitions(e2e_tests PRIVATE FT_SCREEN_GRAB="$<TARGET_FILE:ft-screen-grab>")
  add_dependencies(e2e_tests ft-screen-grab)
endif()
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# One round's end-to-end test: the sources in tests/e2e/<round>/, built against the shared
# helpers (tests/e2e/ScriptedRound.hpp), playing the real runner on the pack with
# <round>/<round>.script when there is one. The runs land in the build tree under
# tests/<round>/, screenshots included, for people to look at. One ctest entry e2e_<round>,
# so the round is played once and every check reads the same runs; DISCOVER lists each case
# instead, for tests that play their own runs.
function(ft_round_e2e_test round)
  cmake_parse_arguments(ARG "DISCOVER" "" "" ${ARGN})
  set(dir ${FT_E2E_DIR}/${round})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(name ${round}_e2e_tests)
  add_executable(${name} ${srcs})
  # The game library only so the starting store is written by the game's own store.
  target_link_libraries(${name} PRIVATE ft_engine ft_root_tests nlohmann_json::nlohmann_json
    GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${FT_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    FT_GAME_RUNNER="$<TARGET_FILE:fitness-trail>"
    FT_RESOURCES_DIR="${FT_RESOURCES_DIR}"
    FT_ROUND_RUN_DIR="${CMAKE_CURRENT_BINARY_DIR}/${round}")
  if(EXISTS ${dir}/${round}.script)
    target_compile_definitions(${name} PRIVATE FT_ROUND_SCRIPT="${dir}/${round}.script")
  endif()
  add_dependencies(${name} fitness-trail)
  if(ARG_DISCOVER)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  else()
    add_test(NAME e2e_${round} COMMAND ${name})
    set_tests_properties(e2e_${round} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# A whole round of rope skipping from the title back to the map (owned by the rope-skipping
# tests).
ft_round_e2e_test(rope_round)
# A whole round of yoga steered by held arrow keys, with --seed 7, from the title back to the
# map at a phone and a tablet size (owned by the yoga tests).
ft_round_e2e_test(yoga_round)
# A whole round of the barbell from the map back to the map, with --seed 5, on a phone and a
# tablet-shaped screen (owned by the barbell tests).
ft_round_e2e_test(barbell_round)
# A whole round of chin-ups played with drags, from the title back to the map, on a phone and
# on a tablet-sized screen (owned by the chin-up tests).
ft_round_e2e_test(chin_round)
# A whole round of boxing from the map back to the map, played by a bot that reads each state
# dump to see where the sandbag is and punches there (owned by the boxing tests).
ft_round_e2e_test(boxing_round)
# A whole round of the bike from the title with the bike station open back to the map, once
# at each screen size (owned by the bike tests).
ft_round_e2e_test(bike_round)
# A whole round on the trampoline, with --seed 7, from the title back to the map, on a phone
# and a tablet screen (owned by the trampoline tests).
ft_round_e2e_test(trampoline_round)
# The dumbbell station from the title through a failed round, its replay and a finished
# round back to the map, once at each screen size (owned by the dumbbell tests).
ft_round_e2e_test(dumbbell_round)
# A camera round of every station from keypoint recordings of the stick figure, the bot
# touching nothing during play.
ft_round_e2e_test(camera_rounds DISCOVER)
target_link_libraries(camera_rounds_e2e_tests PRIVATE ft_keypoint_synth)
# The rope round from a copy of the pack with a damaged picture, and a start from a folder
# that is no pack.
ft_round_e2e_test(damaged_pack DISCOVER)

# The desktop's arrow keys against the yoga station's largest drift: the desktop input and
# one station's scene in one test, so it sits with the runs that cross the layers.
add_executable(keyboard_balance_tests ${FT_E2E_DIR}/keyboard_balance/KeyboardBalanceTest.cpp)
target_link_libraries(keyboard_balance_tests PRIVATE fitnesstrail ft_sdl ft_root_station_yoga
  ft_test_support GTest::gtest GTest::gtest_main)
target_compile_options(keyboard_balance_tests PRIVATE ${FT_WARNINGS})
gtest_discover_tests(keyboard_balance_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
# The game in a window ended by SIGTERM, SIGINT or SIGHUP, with the exit confirmation up and without.
ft_round_e2e_test(stop_signal DISCOVER)
# The game's own exit question in a window: what keeps the game going and what ends it.
ft_round_e2e_test(exit_confirmation DISCOVER)
target_link_libraries(exit_confirmation_e2e_tests PRIVATE PkgConfig::SDL2)
# The whole course, station after station, played by a bot that reads the dumps.
ft_round_e2e_test(whole_course)
set_tests_properties(e2e_whole_course PROPERTIES TIMEOUT 900)
# Drawing only for screenshots changes no dump and no screenshot (the rope round's script).
ft_round_e2e_test(fast_headless)
target_compile_definitions(fast_headless_e2e_tests PRIVATE
  FT_ROPE_SCRIPT="${FT_E2E_DIR}/rope_round/rope_round.script")

# Text against what it stands on in the real scenes' screenshots, with the generator's report
# of every text it draws (owned by the asset tests; tests/assets/ checks the pack itself).
if(TARGET assetgen AND NOT FT_SANITIZE)
  ft_round_e2e_test(text_contrast)
  target_link_libraries(text_contrast_e2e_tests PRIVATE PNG::PNG)
  target_compile_definitions(text_contrast_e2e_tests PRIVATE
    FT_ASSETGEN="$<TARGET_FILE:assetgen>" FT_E2E_SOURCE_DIR="${FT_E2E_DIR}")
  add_dependencies(text_contrast_e2e_tests assetgen)
endif()
