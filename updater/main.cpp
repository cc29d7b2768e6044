// update, the database updater. The only place that reads the current folder and the
// command line (one optional product name: see updater/start/product_start.h).
#include "platform/application.h"
#include "updater/start/product_start.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    updater::UpdaterState state;
    if (!updater::StartUpdaterFor(QDir::currentPath(), state, app.arguments().mid(1)))
        return 1;
    return app.exec();
}
