/*
 * Builds and inspects the temporary folder the tests run in. The constructor copies the installed
 * files into a fresh QTemporaryDir, and the file helpers all resolve names inside that folder. The
 * database readers flatten rows into "|"-joined strings, so a test can compare whole tables or
 * databases as string lists. pumpEvents and sendKeyChord drive the Qt event loop and the keyboard
 * the way a running program would see them.
 */
#include "workdir.h"

#include "platform/db.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <stdexcept>

namespace testsupport {

QString installDir()
{
    QByteArray dir = qgetenv("SUITE_INSTALL_DIR");
    if (dir.isEmpty())
        throw std::runtime_error("SUITE_INSTALL_DIR is not set");
    return QString::fromLocal8Bit(dir);
}

TempWorkdir::TempWorkdir(bool withInstallation)
{
    // QTemporaryDir makes the folder on construction; an invalid one means there is no path to
    // work in, so the constructor throws instead of returning a half-made folder.
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    path_ = dir_.path();
    if (!withInstallation)
        return;
    const QString from = installDir();
    for (const char* name : {"TALMER.MCO", "TASK.MCO", "CONTURI.MCO", "cont_tot.mco"}) {
        if (!QFile::copy(from + "/" + name, file(name)))
            throw std::runtime_error(std::string("cannot copy ") + name);
        // Gives the owner read and write on each copy, whatever permissions the installed file
        // had, so tests and programs can change and delete the copies.
        QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    // TALMER.MDB is copied from the TALMER.MCO already in the folder, so the working database
    // starts out identical to the template.
    if (!QFile::copy(file("TALMER.MCO"), file("TALMER.MDB")))
        throw std::runtime_error("cannot copy TALMER.MDB");
    QFile::setPermissions(file("TALMER.MDB"), QFile::ReadOwner | QFile::WriteOwner);
}

QString TempWorkdir::file(const QString& name) const { return path_ + "/" + name; }

void TempWorkdir::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TempWorkdir::read(const QString& name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as an empty array. Byte comparisons of a file before and
    // after a run therefore also work when the file is absent.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempWorkdir::exists(const QString& name) const { return QFile::exists(file(name)); }

void TempWorkdir::remove(const QString& name) const { QFile::remove(file(name)); }

QStringList tableRows(const QString& path, const QString& table)
{
    return queryRows(path, "SELECT * FROM " + platform::quoteIdentifier(table) + " ORDER BY rowid");
}

QStringList queryRows(const QString& path, const QString& sql)
{
    // The database is opened read-only, so reading rows for a comparison cannot change the file
    // being checked.
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    auto st = db->prepare(sql);
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int c = 0; c < st.columnCount(); ++c)
            values << (st.isNull(c) ? QStringLiteral("~") : st.text(c));
        rows << values.join('|');
    }
    return rows;
}

QStringList databaseContents(const QString& path)
{
    QStringList contents;
    QStringList tables;
    {
        auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        // Only the type, name and SQL of each schema entry are listed, never the file header.
        // Sorting by name and then type keeps the order the same for two files made in different
        // orders.
        auto st = db->prepare("SELECT type, name, sql FROM sqlite_master ORDER BY name, type");
        while (st.step()) {
            contents << st.text(0) + ' ' + st.text(1) + ": " + st.text(2);
            if (st.text(0) == "table")
                tables << st.text(1);
        }
    }
    for (const QString& table : tables)
        contents << table + ':' << tableRows(path, table);
    return contents;
}

bool integrityOk(const QString& path)
{
    try {
        // Opened as the programs open it: a hot journal is rolled back first.
        auto db = platform::Database::open(path);
        auto st = db->prepare("PRAGMA integrity_check");
        // integrity_check gives the single row "ok" for a sound file. Any other first row, or no
        // row at all, counts as damage.
        return st.step() && st.text(0) == "ok";
    } catch (const platform::DbError&) {
        return false;
    }
}

void pumpEvents()
{
    // Each round passes over the events until a pass finds none, however long the passes
    // take: a loaded machine handles what a quiet one does (a cap on time would end a round
    // after fewer passes there). The cap on passes ends a stream of events that never dries.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Without a dispatcher (no application object yet) there are no events to process.
    if (!dispatcher)
        return;
    // processEvents returns true when it handled something. A round of up to 100 passes ends at
    // the first pass that finds nothing. The next round picks up events posted late, for example
    // by a timer of zero. That gives at most 5 × 100 passes in all.
    for (int round = 0; round < 5; ++round)
        for (int pass = 0; pass < 100 && dispatcher->processEvents(QEventLoop::AllEvents); ++pass) {
        }
}

void sendKeyChord(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const std::pair<Qt::Key, Qt::KeyboardModifier> keys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Alt, Qt::AltModifier}};
    Qt::KeyboardModifiers held;
    for (const auto& [modifierKey, modifier] : keys) {
        if (!modifiers.testFlag(modifier))
            continue;
        held |= modifier;
        // Each modifier press already carries the modifiers held so far, itself included. For
        // Ctrl+Shift+X: Shift is pressed with Shift, then Ctrl with Shift|Ctrl.
        QTest::sendKeyEvent(QTest::Press, to, modifierKey, QString(), held);
    }
    QTest::sendKeyEvent(QTest::Press, to, key, QString(), held);
    QTest::sendKeyEvent(QTest::Release, to, key, QString(), held);
    // Modifiers are released in reverse order (Alt, Ctrl, Shift), each only if it was pressed.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        if (!held.testFlag(it->second))
            continue;
        // The flag is cleared before the release is sent, so each release reports the modifiers
        // still held after it. For example, the Ctrl release carries only Shift.
        held &= ~Qt::KeyboardModifiers(it->second);
        QTest::sendKeyEvent(QTest::Release, to, it->first, QString(), held);
    }
}

}  // namespace testsupport
