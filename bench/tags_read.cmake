# The tag reader against bare system calls: the tag unit and Google Benchmark only.
target_link_libraries(bench_tags_read PRIVATE cantovia_tags)
