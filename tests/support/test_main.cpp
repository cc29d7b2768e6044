// Test programs run with a QApplication (offscreen) so that window tests can run. The
// offscreen screen is the smallest screen the programs are made for, 1024×768 at 96 dpi,
// so that windows are shown, placed and centred on it as a person meets them.
#include "platform/application.h"
#include "platform/navigation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The offscreen platform's configuration with one screen of the smallest size; the file
// is removed again when the tests end. Its windows have a (thin) frame as soon as they are
// made; with SUITE_TEST_FRAMES=after-show they have none, as on a desktop whose window
// manager frames a window only after it first shows (X11's), so a window is placed before
// its frame is known.
QByteArray smallestScreenPlatform(QString& configPath)
{
    const bool framesAfterShow = qgetenv("SUITE_TEST_FRAMES") == "after-show";
    configPath = QDir::tempPath() + QStringLiteral("/suite-test-screen-%1.json").arg(::getpid());
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QByteArray("offscreen");
    config.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": %3,
"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": %1, "height": %2,
"logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
)")
                     .arg(platform::kSmallestScreenWidth)
                     .arg(platform::kSmallestScreenHeight)
                     .arg(framesAfterShow ? QLatin1String("false") : QLatin1String("true"))
                     .toUtf8());
    config.close();
    return QByteArray("offscreen:configfile=") + QFile::encodeName(configPath);
}

}  // namespace

int main(int argc, char** argv)
{
    QString configPath;
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen == "offscreen")
        qputenv("QT_QPA_PLATFORM", smallestScreenPlatform(configPath));
    int result;
    {
        QApplication app(argc, argv);
        // The windows are measured in the fonts the programs use and take the same keys.
        platform::setUpSuiteApplication();
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!configPath.isEmpty())
        QFile::remove(configPath);
    return result;
}
