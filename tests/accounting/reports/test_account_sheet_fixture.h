// A working folder with a small archive for the account sheet tests: a chart, a company,
// archived notes and archived balances.
#pragma once

#include <QString>
#include <memory>

#include "common/chart.h"
#include "common/company.h"
#include "platform/db.h"
#include "support/balance_memo.h"
#include "support/workdir.h"

namespace sheettest {

class ArchiveFolder {
public:
    ArchiveFolder()
    {
        db = platform::Database::open(dir.file("TALMER.MDB"));
        common::setCompany({QStringLiteral("ALFA & BETA SRL"), QStringLiteral("Str. Mare 1"),
                            QStringLiteral("-0.5"), QStringLiteral("2004")});
        dir.write("CONTURI.MCO",
                  (common::AccountLineText("401", "FURNIZORI") +
                   common::AccountLineText("411", "CLIENTI") +
                   common::AccountLineText("531", "CASA IN LEI"))
                      .toUtf8());
    }

    // iso: "yyyy-mm-dd"
    void note(const QString& iso, const QString& doc, const QString& explic, const QString& debit,
              const QString& credit, double amount)
    {
        db->prepare(QStringLiteral("INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
            .bind(1, iso).bind(2, doc).bind(3, explic).bind(4, debit).bind(5, credit)
            .bind(6, amount)
            .run();
    }

    // A note whose accounts are stored as the bytes given: UTF-8, or Windows-1250 as an older
    // archive migrated into the book stored them.
    void storedNote(const QString& iso, const QString& doc, const QString& explic,
                    const QByteArray& debit, const QByteArray& credit, double amount)
    {
        db->prepare(QStringLiteral("INSERT INTO arhiva (DAT, DOC, EXPLIC, CONTD, CONTC, SUME) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"))
            .bind(1, iso).bind(2, doc).bind(3, explic).bindText(4, debit).bindText(5, credit)
            .bind(6, amount)
            .run();
    }

    void balance(const QString& iso, const QString& memo)
    {
        db->prepare(QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES (?1, ?2)"))
            .bind(1, iso).bind(2, memo).run();
    }

    // An archived balance memo stored as its bytes (a text column's text).
    void storedBalance(const QString& iso, const QByteArray& memo)
    {
        db->prepare(QStringLiteral("INSERT INTO balanta (DAT, BALANTA) VALUES (?1, ?2)"))
            .bind(1, iso).bindText(2, memo).run();
    }

    static QString line(const QString& account, double ind, double inc, double rud, double ruc)
    {
        return testsupport::ArchivedBalanceMemo({{account, ind, inc, rud, ruc}});
    }

    // The March 2004 book: two notes of the cash account 531 and the archived balances
    // of March 2003 (same month, another year), February 2004 and March 2004.
    void marchBook()
    {
        note("2004-02-27", "F0", "Luna trecuta", "531", "411", 7);
        note("2004-03-05", "F1", "Incasare client", "531", "411", 100);
        note("2004-03-10", "C2", "Plata <furnizor> & co", "401", "531", 250);
        note("2004-04-01", "F3", "Luna viitoare", "531", "411", 9);
        balance("2003-03-01", line("531", 1, 0, 0, 0));
        balance("2004-02-01", line("531", 2, 0, 0, 0));
        // A blank line in the memo is left out of the extract.
        balance("2004-03-01", line("531", 1000, 200, 300, 500) + "   \r\n" +
                                  line("401", 0, 300, 0, 250) + line("411", 500, 0, 100, 0));
    }

    // A March 2004 book whose archive holds the accounts 401.ă and 4111.Ş as this suite types
    // them (UTF-8) and 4111.Ş also as an older archive migrated into the book stored it
    // (Windows-1250, a blank after it); the archived memo of March, written as the archive
    // writes a balance whose accounts are so stored, holds 401.ă in UTF-8 beside 4111.Ş in
    // Windows-1250. 401.ă closes at 600.00 D after +100 and -250 (opening 750.00 D); 4111.Ş
    // closes at 650.00 D after -100 and +250 (opening 500.00 D).
    void bothEncodingsBook()
    {
        dir.write("CONTURI.MCO", (common::AccountLineText(QStringLiteral("401.ă"), "FURNIZORI") +
                                  common::AccountLineText(QStringLiteral("4111.Ş"), "CLIENTI"))
                                     .toUtf8());
        const QByteArray supplier = QStringLiteral("401.ă").toUtf8();
        const QByteArray client = QStringLiteral("4111.Ş").toUtf8();
        const QByteArray oldClient("4111.\xAA ");  // Windows-1250
        storedNote("2004-03-05", "F1", "Incasare client", supplier, client, 100);
        storedNote("2004-03-10", "C2", "Plata furnizor", oldClient, supplier, 250);
        storedBalance("2004-03-01", testsupport::ArchivedStoredBalanceMemo(
                                        {{supplier, 1000, 200, 300, 500}, {oldClient, 500, 0, 250, 100}}));
    }

    testsupport::TempWorkdir dir;
    std::unique_ptr<platform::Database> db;
};

// The text sheet of 531 for 01-03-2004 .. 31-03-2004.
inline const char* kSheet531 =
    "SOCIETATEA COMERCIALA:ALFA & BETA SRL\r\n"
    "ADRESA:Str. Mare 1\r\n"
    "                      F I S A    C O N T U L U I \r\n"
    "SIMBOL CONT: 531            \r\n"
    "DENUMIRE CONT: CASA IN LEI                             \r\n"
    "=================================================================================================================================|\r\n"
    "|  DATA    | DOCUMENT |            E X P L I C A T I I          |C.CORESPONDENT |    DEBIT     |    CREDIT    |D/C|    SOLD      |\r\n"
    "=================================================================================================================================|\r\n"
    "|01-03-2004| ******** |SOLD R E P O R T A T                     |  ******       |0.00          |0.00          | D |750.00        |\r\n"
    "|----------|----------|-----------------------------------------|---------------|--------------|--------------|---|--------------|\r\n"
    "|05-03-2004|F1        |Incasare client                          |411            |100.00        |0.00          | D |850.00        |\r\n"
    "|----------|----------|-----------------------------------------|---------------|--------------|--------------|---|--------------|\r\n"
    "|10-03-2004|C2        |Plata <furnizor> & co                    |401            |0.00          |250.00        | D |600.00        |\r\n"
    "|----------|----------|-----------------------------------------|---------------|--------------|--------------|---|--------------|\r\n"
    "|   T O T A L I Z A R E  D E  C O N T R O L                                     |100.00        |250.00        |***|**************|\r\n"
    "=================================================================================================================================|\r\n";

}  // namespace sheettest
