#include "common/balanceline.h"
#include "common/company.h"
#include "common/printfile.h"

#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintFileWriterTest, ColumnStops)
{
    common::PrintFileWriter w;
    w.item("AB").tab(5).item("C").tab(5).item("D").tab(1).money(-2.345).endLine();
    w.tab(3).item("x").tab(4).item("y").tab(0).item("z").endLine();
    w.line("end");
    EXPECT_EQ(w.text(), QStringLiteral("AB  C\r\n    D\r\n-2.35\r\n"
                                       "  xy\r\nz\r\nend\r\n"));
    EXPECT_EQ(w.column(), 1);
}

TEST(PrintFileWriterTest, SavesTipar)
{
    testsupport::TempWorkdir dir(false);
    common::PrintFileWriter w;
    w.line("Ş1");
    ASSERT_TRUE(w.save(dir.path()));
    EXPECT_EQ(dir.read("TIPAR.TXT"), QByteArray("\xC5\x9E" "1\r\n"));
}

TEST(CompanyHeaderTest, TextLinesAndEscapedHtml)
{
    const common::CompanySettings saved = common::company();
    common::setCompany({QStringLiteral("A&B <SRL>"), QStringLiteral("\"Str\" 1"), {}, {}});
    EXPECT_EQ(common::CompanyHeaderLines(),
              QStringList({"SOCIETATEA COMERCIALA:A&B <SRL>", "ADRESA:\"Str\" 1"}));
    EXPECT_EQ(common::CompanyHeaderHtml("<BR>ADRESA:;"),
              QStringLiteral("<P align=left>SOCIETATEA COMERCIALA: A&amp;B &lt;SRL&gt;"
                             "<BR>ADRESA:;&quot;Str&quot; 1</P>"));
    common::setCompany(saved);
}

TEST(BalanceLineTest, RecordLayout)
{
    EXPECT_EQ(common::StoredBalanceMemo({{"  401 ", 1250.499, 0, 300, 0}}),
              QByteArray("\"401            \",1250.5,0,300,0\r\n"));
    EXPECT_EQ(common::StoredBalanceMemo({{"12345678901234567", -12.25, 0.5, 0, 0}}),
              QByteArray("\"123456789012345\",-12.25,0.5,0,0\r\n"));
}

TEST(BalanceLineTest, MemoRoundTrip)
{
    const QVector<common::StoredBalanceRow> rows = {
        {"401", 1250.5, 0, 300, 0}, {"5121.01", 0, 0, 0, 0}, {"1012", -0.01, 7, 1e6, 2.5}};
    const std::optional<QByteArray> memo = common::StoredBalanceMemo(rows);
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->count("\r\n"), 3);
    EXPECT_TRUE(memo->endsWith("\r\n"));

    // A memo written with an extra line end and blank lines reads the same, as stored and
    // as its text.
    const QByteArray withBlankLines = *memo + "\r\n   \r\n";
    QVector<common::StoredBalanceRow> stored;
    ASSERT_TRUE(common::ReadStoredBalanceRecords(withBlankLines, stored,
                                                 common::RecordSpan::RunsOverLines));
    QVector<common::BalanceRow> text;
    ASSERT_TRUE(common::ReadBalanceRecords(QString::fromUtf8(withBlankLines), text, nullptr,
                                           common::RecordSpan::RunsOverLines));
    ASSERT_EQ(stored.size(), rows.size());
    ASSERT_EQ(text.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(stored[i].cont, rows[i].cont);
        EXPECT_EQ(text[i].cont, QString::fromUtf8(rows[i].cont));
        const double written[] = {rows[i].ind, rows[i].inc, rows[i].rud, rows[i].ruc};
        const double asStored[] = {stored[i].ind, stored[i].inc, stored[i].rud, stored[i].ruc};
        const double asText[] = {text[i].ind, text[i].inc, text[i].rud, text[i].ruc};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(asStored[k], written[k]);
            EXPECT_EQ(asText[k], written[k]);
        }
    }
}

TEST(BalanceLineTest, ShortLastRecordRefusesTheText)
{
    QVector<common::BalanceRow> rows;
    int badLine = 0;
    EXPECT_FALSE(common::ReadBalanceRecords(QStringLiteral("\"401\",1,2,3,4\r\n\"402\",.5,2\r\n"),
                                            rows, &badLine, common::RecordSpan::RunsOverLines));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(badLine, 2);
}

// A memo of accounts held as stored writes each account's bytes as they stand, fitted to
// 15 characters as a text column counts them (code points of UTF-8, else one a byte), and
// the memo read back gives them byte for byte; an account no record can carry makes no
// memo.
TEST(BalanceLineTest, StoredAccountsComeBackByteForByte)
{
    const struct {
        const char* label;
        QByteArray account;  // as stored
        QByteArray written;  // between the record's quotes
        QByteArray read;     // the account read back
    } cases[] = {
        {"Windows-1250", "Pl\xBAti", "Pl\xBAti          ", "Pl\xBAti"},
        {"a byte order mark first", "\xEF\xBB\xBF" "401", "\xEF\xBB\xBF" "401           ",
         "\xEF\xBB\xBF" "401"},
        {"UTF-8 with blanks around", "  4111\xC5\x9F ", "4111\xC5\x9F          ", "4111\xC5\x9F"},
        {"UTF-8 of 16 characters", QByteArray("\xC5\x9E").repeated(16),
         QByteArray("\xC5\x9E").repeated(15), QByteArray("\xC5\x9E").repeated(15)},
        {"Windows-1250 of 17 bytes", "ABCDEFGHIJKLMN\xBA\xBA\xBA", "ABCDEFGHIJKLMN\xBA",
         "ABCDEFGHIJKLMN\xBA"},
        {"cut before blanks", "ABCDEFGHIJKLM  \xBA", "ABCDEFGHIJKLM  ", "ABCDEFGHIJKLM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<QByteArray> memo = common::StoredBalanceMemo({{c.account, 1.005, 0, -2, 0}});
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->toHex(), ("\"" + c.written + "\",1.01,0,-2,0\r\n").toHex());
        // Read back as it stands, and with a byte order mark before it.
        for (const QByteArray& stored : {*memo, "\xEF\xBB\xBF" + *memo}) {
            QVector<common::StoredBalanceRow> back;
            ASSERT_TRUE(common::ReadStoredBalanceRecords(stored, back, common::RecordSpan::RunsOverLines));
            ASSERT_EQ(back.size(), 1);
            EXPECT_EQ(back[0].cont.toHex(), c.read.toHex());
            EXPECT_EQ(back[0].ind, 1.01);
            EXPECT_EQ(back[0].rud, -2);
        }
    }
    for (const QByteArray account : {QByteArray("   "), QByteArray("40\"1"), QByteArray("40\r\n1"),
                                     QByteArray("4\t01"), QByteArray("40\0" "1", 4)}) {
        SCOPED_TRACE(account.toHex().toStdString());
        EXPECT_FALSE(common::StoredBalanceMemo({{"401", 1, 0, 0, 0}, {account, 1, 0, 0, 0}}));
    }
}

// The archive writes a memo account by account, each account's bytes as the balance stored
// them: one memo may hold an account typed in this suite (UTF-8) beside one of an older
// program (Windows-1250). Its reader reads it account by account, each account as the one
// reading of a stored text reads it, never the whole memo in one encoding: "401.ă" stays
// "401.ă" beside "4111.Ş" of Windows-1250, and a refused amount names its account so too.
TEST(BalanceLineTest, AMemoOfBothEncodingsIsReadAccountByAccount)
{
    const std::optional<QByteArray> memo = common::StoredBalanceMemo(
        {{"401.\xC4\x83", 1000, 200, 300, 500},  // UTF-8
         {"4111.\xAA", 500, 0, 250, 100},          // Windows-1250
         {"\xEF\xBB\xBF" "5121", 1, 0, 0, 0}});
    ASSERT_TRUE(memo);
    for (const QByteArray& stored : {*memo, "\xEF\xBB\xBF" + *memo}) {
        QStringList read;
        ASSERT_TRUE(common::ForEachMemoRecord(stored, [&read](common::BalanceRow&& row) {
            read << QStringLiteral("%1|%2|%3|%4|%5").arg(row.cont).arg(row.ind).arg(row.inc).arg(row.rud).arg(row.ruc);
        }));
        EXPECT_EQ(read, (QStringList{QStringLiteral("401.ă|1000|200|300|500"),
                                     QStringLiteral("4111.Ş|500|0|250|100"),
                                     QStringLiteral("\uFEFF5121|1|0|0|0")}));
    }
    common::RefusedRecordAmount refused;
    EXPECT_FALSE(common::ForEachMemoRecord(*memo + "\"4111.\xAA\",1,12abc,0,0\r\n",
                                           [](common::BalanceRow&&) {}, nullptr,
                                           common::RecordSpan::OneLine, &refused));
    EXPECT_EQ(refused.account, QStringLiteral("4111.Ş"));
    EXPECT_EQ(refused.figure, QStringLiteral("'12abc'"));
}

}  // namespace
