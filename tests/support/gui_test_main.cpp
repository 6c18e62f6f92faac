// Test entry point of the widget-free layers that draw (fonts, images, PDF):
// one QGuiApplication for the whole run, then GoogleTest. No Qt Widgets.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
