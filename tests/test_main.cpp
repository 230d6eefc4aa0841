// One main for every test executable. Widget-side code needs a QApplication and
// the Qt event loop, pure code runs fine with one around, so every test gets one.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
