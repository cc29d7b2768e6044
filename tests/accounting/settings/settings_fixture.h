// Small helpers of the settings tests: rows of a table in table order, and a working
// folder whose TALMER.MDB holds a few rows in every table the maintenance touches.
#pragma once

#include "platform/db.h"

#include "support/workdir.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace settingstest {

// Rows of a table in table order, each row its values joined by "|" (null as "~").
inline QStringList rowsOf(const QString& path, const QString& table)
{
    return testsupport::tableRows(path, table);
}

// Fills TALMER.MDB of `dir`: balances in an order that is not sorted, journals, both
// archive tables over three years (and an archived note without a date), closing
// schemes, note templates, totalling accounts, and the four work tables.
inline void fillBook(const testsupport::TempWorkdir& dir)
{
    auto db = platform::Database::open(dir.file("TALMER.MDB"));
    platform::Transaction t(*db);
    db->exec("INSERT INTO MARTIE_BAL VALUES ('5121', 10, 0, 5, 1), ('401', 0, 20, 2, 3), "
             "('1012', 1.5, 0, 0, 0)");
    db->exec("INSERT INTO APRILIE_BAL VALUES ('401', 1, 2, 3, 4)");
    db->exec("INSERT INTO DECEMBRIE_BAL VALUES ('121', 0, 0, 0, 9.99)");
    db->exec("INSERT INTO MARTIE_JUR VALUES ('05-03-2009', 'F1', 'marfa', '371', '401', 100), "
             "('01-03-2009', 'F0', 'chirie', '612', '401', 50.25)");
    db->exec("INSERT INTO IANUARIE_JUR VALUES ('*****', '', 'inchidere', '121', '601', 7)");
    db->exec("INSERT INTO arhiva VALUES ('2008-12-31', 'A', 'x', '401', '5121', 1), "
             "('2009-03-05', 'F1', 'marfa', '371', '401', 100), "
             "(NULL, 'N', 'fara data', '401', '5121', 2), "
             "('2009-12-01', 'F9', 'y', '401', '5121', 3), "
             "('2010-01-10', 'B', 'z', '401', '5121', 4)");
    db->exec("INSERT INTO balanta VALUES ('2008-12-01', '\"401            \",0,1,2,3\r\n'), "
             "('2009-03-01', '\"5121           \",10,0,5,1\r\n'), "
             "('2010-01-01', '\"121            \",0,0,0,0\r\n')");
    db->exec("INSERT INTO \"INCHIDERE TIP\" VALUES ('VENITURI', '701,121\r\n')");
    db->exec("INSERT INTO \"NOTE TIP\" VALUES ('CHIRIE', 'nota\r\n')");
    db->exec("INSERT INTO TOTALIZARI VALUES ('40', 'FURNIZORI')");
    db->exec("INSERT INTO DENOMINARE_BAL VALUES ('401', 1, 2, 3, 4)");
    db->exec("INSERT INTO ORDONARE VALUES ('2009-03-01', 'F0', 'x', '612', '401', 1)");
    db->exec("INSERT INTO RAP VALUES ('x', 1)");
    db->exec("INSERT INTO fcontului VALUES ('2009-03-01', 'F0', 'x', '612', '401', 1, 0)");
    t.commit();
}

template <typename T>
T* control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Moves the focus from `from` to `to`, as a person tabbing out of a box does.
inline void leave(QWidget* from, QWidget* to)
{
    from->setFocus();
    testsupport::pumpEvents();
    to->setFocus();
    testsupport::pumpEvents();
}

}  // namespace settingstest
