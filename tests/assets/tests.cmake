# Asset pack tests: the committed resources/ against its manifest.
add_executable(assets_tests ${CMAKE_CURRENT_LIST_DIR}/assets_tests.cpp)
target_link_libraries(assets_tests PRIVATE GTest::gtest_main PNG::PNG)
target_compile_options(assets_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(assets_tests PRIVATE FT_RESOURCES_DIR="${FT_RESOURCES_DIR}")
gtest_discover_tests(assets_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The committed pack against a fresh run of the generator (about 6 s). Only where the
# generator can be built (cairo and pango found), and not in the sanitizer build: the pack
# does not depend on how the tests are built, and the debug suite checks it once.
if(TARGET assetgen AND NOT FT_SANITIZE)
  add_executable(asset_pack_generator_tests ${CMAKE_CURRENT_LIST_DIR}/PackMatchesGeneratorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextContrastTest.cpp)
  target_link_libraries(asset_pack_generator_tests PRIVATE GTest::gtest_main PNG::PNG)
  target_compile_options(asset_pack_generator_tests PRIVATE ${FT_WARNINGS})
  target_compile_definitions(asset_pack_generator_tests PRIVATE
    FT_RESOURCES_DIR="${FT_RESOURCES_DIR}" FT_ASSETGEN="$<TARGET_FILE:assetgen>")
  add_dependencies(asset_pack_generator_tests assetgen)
  gtest_discover_tests(asset_pack_generator_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
