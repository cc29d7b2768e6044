// VOSKAR, the update-package installer. The only place that reads the current folder.
#include "installer/form3.h"
#include "platform/application.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    installer::Form3 window(QDir::currentPath());
    window.show();
    return app.exec();
}
