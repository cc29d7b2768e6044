// TALMER, the accounting program. The only place that reads the current folder.
#include "accounting/startup/startup.h"
#include "platform/application.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    const QString workingFolder = QDir::currentPath();
    if (!talmer::StartAccountingProgram(workingFolder))
        return 0;
    return app.exec();
}
