# The editor's activation waits for its window to be on screen.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_edittags PRIVATE Qt6::Test)
