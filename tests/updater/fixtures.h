// Small helpers shared by the updater tests: product databases made from their schema
// definitions, table rows as text, and a state whose end of program is recorded.
#pragma once

#include "common/schema.h"
#include "platform/db.h"
#include "updater/accounting/update_state.h"

#include "support/workdir.h"

#include <QFile>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace updatertest {

// Copies a generated template of the installation into the working folder.
inline void installTemplate(const testsupport::TempWorkdir& dir, const QString& name)
{
    QFile::remove(dir.file(name));
    QFile::copy(testsupport::installDir() + "/" + name, dir.file(name));
    QFile::setPermissions(dir.file(name), QFile::ReadOwner | QFile::WriteOwner);
}

// A live database of the current layout at `path`, then the given statements run on it.
inline void makeDatabase(const common::DatabaseDef& def, const QString& path,
                         std::initializer_list<const char*> statements = {})
{
    common::CreateDatabaseFile(def, path);
    auto db = platform::Database::open(path);
    for (const char* sql : statements)
        db->exec(QString::fromUtf8(sql));
}

inline void exec(const QString& path, std::initializer_list<const char*> statements)
{
    auto db = platform::Database::open(path);
    for (const char* sql : statements)
        db->exec(QString::fromUtf8(sql));
}

// Values of `columns` of every row of a table in table order, joined by "|" (null "~"); a
// text as every stored text is read, a leading U+FEFF included.
inline QStringList rows(const QString& path, const QString& table, const QString& columns)
{
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    auto st = db->prepare("SELECT " + columns + " FROM " + platform::quoteIdentifier(table) +
                          " ORDER BY rowid");
    QStringList out;
    while (st.step()) {
        QStringList values;
        for (int c = 0; c < st.columnCount(); ++c)
            values << (st.isNull(c) ? QStringLiteral("~") : st.text(c));
        out << values.join('|');
    }
    return out;
}

inline bool hasTable(const QString& path, const QString& table)
{
    return platform::Database::open(path, platform::Database::Mode::ReadOnly)->hasTable(table);
}

struct RecordingState {
    updater::UpdaterState state;
    int ends = 0;
    RecordingState() { state.endProgram = [this] { ++ends; }; }
};

}  // namespace updatertest
