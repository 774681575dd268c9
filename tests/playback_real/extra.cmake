# The tone MP3s of the audio tests, made with lame at test time.
target_sources(test_playback_real PRIVATE ${CMAKE_SOURCE_DIR}/tests/media/Mp3Fixtures.cpp)
