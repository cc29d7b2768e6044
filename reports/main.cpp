// KESTRA, the report program: works in the current folder, the program folder.
#include "platform/fonts.h"
#include "reports/monthly/form1.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::useSuiteFonts();
    kestra::StartReportProgram(QDir::currentPath());
    return app.exec();
}
