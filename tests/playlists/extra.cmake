# Clicks on the names list are real mouse events.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_playlists PRIVATE Qt6::Test)
