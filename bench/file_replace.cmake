# The file-replacing routine against bare system calls: the core platform library only.
target_link_libraries(bench_file_replace PRIVATE cantovia_platform_core)
