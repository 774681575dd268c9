# The controls are tested alone, with Qt's event simulation.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_ui_controls PRIVATE cantovia_platform_ui Qt6::Test)
