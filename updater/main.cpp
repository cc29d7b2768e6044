// update, the database updater. The only place that reads the current folder.
#include "platform/application.h"
#include "updater/accounting/start.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    updater::UpdaterState state;
    updater::StartUpdater(QDir::currentPath(), state);
    return app.exec();
}
