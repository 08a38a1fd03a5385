// Runs GoogleTest inside a QApplication on the offscreen platform, so that
// widget tests need no display.

#include "support/OffscreenPlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
