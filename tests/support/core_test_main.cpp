// Test entry point of the widget-free layers: one QCoreApplication for the
// whole run, then GoogleTest. These programs link no Qt Gui or Widgets.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
