// A temporary working folder laid out like an installation: TALMER.MDB (a copy of the
// generated TALMER.MCO), TALMER.MCO, TASK.MCO holding the free mark, CONTURI.MCO and
// cont_tot.mco. Removed at the end of the test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <Qt>

class QWidget;

namespace testsupport {

class TempWorkdir {
public:
    // `withInstallation` false gives an empty folder.
    explicit TempWorkdir(bool withInstallation = true);
    const QString& path() const { return path_; }
    QString file(const QString& name) const;  // path + "/" + name
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    bool exists(const QString& name) const;
    void remove(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// The installation folder built by CMake (environment SUITE_INSTALL_DIR).
QString installDir();

// Rows of a table of the database at `path`, in table order, each row its values joined
// by "|" (null as "~").
QStringList tableRows(const QString& path, const QString& table);
// The rows `sql` gives from the database at `path`, each as tableRows gives a row.
QStringList queryRows(const QString& path, const QString& sql);

// The whole contents of the database at `path`: the definition of every table, index
// and view in name order, each table followed by its rows as tableRows gives them. Two
// databases with the same contents give the same list whatever their file headers hold.
QStringList databaseContents(const QString& path);

// Whether the database at `path` passes PRAGMA integrity_check (opened as the programs
// open it, a hot journal rolled back first).
bool integrityOk(const QString& path);

// Processes pending events (queued handlers) a few times, each time until none is left.
void pumpEvents();

// A key as a keyboard sends it to `to`: each modifier key of `modifiers` (Shift, Ctrl, Alt)
// pressed first, alone, then `key` pressed and released with them held, then the modifiers
// released.
void sendKeyChord(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace testsupport
