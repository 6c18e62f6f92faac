// Test entry point: one QApplication for the whole run (offscreen platform,
// set by CTest), then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit stops every thread and walks their dynamic TLS
// blocks; once the image plugins are loaded (the desktop picture) the runtime
// of g++ 12 records a bogus block and the check itself crashes. Without
// intercepting __tls_get_addr those blocks are scanned as thread memory.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
