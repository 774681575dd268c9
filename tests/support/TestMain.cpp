// Test main: every test program runs headless with one QApplication, so window tests and
// plain tests share one binary layout. gtest_discover_tests runs the binaries at build time
// without ctest's environment, which is why the platform is set here.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
