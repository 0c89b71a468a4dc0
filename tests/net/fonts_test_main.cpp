// Tests that lay out or draw the net's texts need a GUI application, which
// the programs make for themselves; here the test makes it, keeping the C
// locale the programs keep.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
