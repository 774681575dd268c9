# The grid benchmark needs only the controls, not the whole player.
target_link_libraries(bench_grid PRIVATE cantovia_platform_ui)
