# The ticker once more on an X server of its own, where it moves its pixels in the server.
find_program(TICKER_XVFB Xvfb)
if(TICKER_XVFB AND NOT CANTOVIA_SANITIZE)
  add_test(NAME TickerTest.OnAnXServer
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/lyrics_display/on_x_server.sh
            $<TARGET_FILE:test_lyrics_display> --gtest_filter=TickerTest.*)
  set_tests_properties(TickerTest.OnAnXServer PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
