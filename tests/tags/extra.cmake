# TagLib reads and writes the reference tags of the cross-check (test-only dependency).
find_package(PkgConfig)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
target_link_libraries(test_tags PRIVATE PkgConfig::TAGLIB)
