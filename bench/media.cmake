# The media player's decoder and device: the media library and Google Benchmark only.
target_link_libraries(bench_media PRIVATE cantovia_media)
