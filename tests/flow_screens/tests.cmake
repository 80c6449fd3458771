# Renders the flow scenes (HUD, overlays, pause, result, success, failed) through the SDL
# backend's off-screen renderer into PNGs for people to look at. Not a test: run it by hand,
# `flow_screens OUTPUT_DIR`.
add_executable(flow_screens ${CMAKE_CURRENT_LIST_DIR}/FlowScreens.cpp)
target_link_libraries(flow_screens PRIVATE fitnesstrail ft_root_flow ft_sdl ft_test_support)
target_compile_options(flow_screens PRIVATE ${FT_WARNINGS})
