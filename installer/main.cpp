// VOSKAR, the update-package installer. The only place that reads the current folder.
#include "installer/form3.h"
#include "installer/package.h"
#include "platform/application.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setUpSuiteApplication();
    // An unpacking into this folder that a kill cut short is finished or undone first;
    // one that cannot be is met again, with its message, by an unpacking into the folder.
    common::recoverInstallation(QDir::currentPath());
    installer::Form3 window(QDir::currentPath());
    window.show();
    return app.exec();
}
