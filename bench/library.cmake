# The library rules alone: no windows, no Qt.
target_link_libraries(bench_library PRIVATE cantovia_rules)
