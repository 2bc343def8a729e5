// The main of every test program: a QApplication on the offscreen platform, the en-US locale,
// a fixed time zone and the app's typefaces, then GoogleTest.
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    // A zone with daylight-saving changes, so that date code meets 23- and 25-hour days.
#if defined(_WIN32)
    // Windows takes its zone from the system; the C library's TZ form is not the same one.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::_putenv_s("QT_QPA_PLATFORM", "offscreen");
    }
#else
    ::setenv("TZ", plenora::test::kTimeZone, 1);
    ::tzset();
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
#endif
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("plenora-tests"));
    plenora::test::loadAppFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
