// KESTRA, the report program: works in the current folder, the program folder.
#include "platform/application.h"
#include "kestra/monthly/form1.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    if (!kestra::StartReportProgram(QDir::currentPath()))
        return 1;
    return app.exec();
}
