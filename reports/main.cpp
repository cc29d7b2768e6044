// KESTRA, the report program: works in the current folder, the program folder.
#include "reports/monthly/form1.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kestra::StartReportProgram(QDir::currentPath());
    return app.exec();
}
