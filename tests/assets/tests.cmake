# Asset pack tests: the committed resources/ against its manifest.
add_executable(assets_tests ${CMAKE_CURRENT_LIST_DIR}/assets_tests.cpp)
target_link_libraries(assets_tests PRIVATE GTest::gtest_main PNG::PNG)
target_compile_options(assets_tests PRIVATE ${FT_WARNINGS})
target_compile_definitions(assets_tests PRIVATE FT_RESOURCES_DIR="${FT_RESOURCES_DIR}")
gtest_discover_tests(assets_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
