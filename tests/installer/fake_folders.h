// Fakes what the system reports of some folders for the length of a scope, for the
// program folder search: folders that cannot be read, and folders on another file system.
#pragma once

#include "installer/search.h"

#include <QSet>
#include <QString>

namespace installertest {

struct FakeFolders {
    QSet<QString> unreadable;
    QSet<QString> otherFileSystem;
    installer::FolderInspector previous;
    FakeFolders(QSet<QString> cannotRead, QSet<QString> mounted)
        : unreadable(std::move(cannotRead)), otherFileSystem(std::move(mounted))
    {
        previous = installer::setFolderInspector([this](const QString& folder) {
            installer::FolderInfo info = installer::inspectFolder(folder);
            if (unreadable.contains(folder))
                info.readable = false;
            if (otherFileSystem.contains(folder))
                info.device += 1;
            return info;
        });
    }
    ~FakeFolders() { installer::setFolderInspector(previous); }
};

}  // namespace installertest
