// update, the database updater. The only place that reads the current folder.
#include "platform/fonts.h"
#include "updater/accounting/start.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::useSuiteFonts();
    updater::UpdaterState state;
    updater::StartUpdater(QDir::currentPath(), state);
    return app.exec();
}
