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
// is removed again when the tests end.
QByteArray smallestScreenPlatform(QString& configPath)
{
    configPath = QDir::tempPath() + QStringLiteral("/suite-test-screen-%1.json").arg(::getpid());
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QByteArray("offscreen");
    config.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": %1, "height": %2,
"logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
)")
                     .arg(platform::kSmallestScreenWidth)
                     .arg(platform::kSmallestScreenHeight)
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
