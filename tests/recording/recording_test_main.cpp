// GoogleTest entry point for the recording tests: one QCoreApplication, so that a
// recording's end can be delivered to this (the user-interface) thread.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
