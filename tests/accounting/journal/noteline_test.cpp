// NoteLine records: writing, reading back, and refusing malformed records.
#include "accounting/journal/noteline.h"

#include "common/money.h"
#include "support/amount_limits.h"

#include <gtest/gtest.h>

using talmer::Note;
using talmer::NoteLinesRead;
using talmer::NoteLineText;
using talmer::ParseNoteLines;

namespace {

QString pad(const QString& s, int width) { return s.leftJustified(width, QLatin1Char(' '), true); }

TEST(NoteLine, WritesTheRecordLayout)
{
    const Note note{"05-03-2026", "F12", "INCASARE", "531", "411", 1250.5};
    EXPECT_EQ(NoteLineText(note),
              QStringLiteral("\"05-03-2026\",\"F12       \",\"") + pad("INCASARE", 40)
                  + QStringLiteral("\",\"531\",\"411            \",1250.5\r\n"));
    // Negative amounts, amounts below 1, whole amounts, a long debit account kept whole
    // and texts cut to their widths.
    const Note other{"123456789012", "DOC-LUNG-12345", QString(45, u'E'), "4426.01.02.03.04.05", "40100000000000000", -0.5};
    EXPECT_EQ(NoteLineText(other),
              QStringLiteral("\"1234567890\",\"DOC-LUNG-1\",\"") + QString(40, u'E')
                  + QStringLiteral("\",\"4426.01.02.03.04.05\",\"401000000000000\",-0.5\r\n"));
}

struct ReadCase {
    const char* name;
    const char* text;
    QVector<Note> expected;
};

class NoteLineRead : public testing::TestWithParam<ReadCase> {};

TEST_P(NoteLineRead, ReadsNotes)
{
    const NoteLinesRead read = ParseNoteLines(QString::fromUtf8(GetParam().text));
    ASSERT_TRUE(read.ok()) << read.errorLine << " " << read.error.toStdString();
    EXPECT_EQ(read.notes, GetParam().expected);
}

const Note kPadded{"05-03-2026", pad("F12", 10), pad("INCASARE", 40), "531", pad("411", 15), 1250.5};

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteLineRead,
    testing::Values(
        ReadCase{"Written", "\"05-03-2026\",\"F12       \",\"INCASARE                                \","
                            "\"531\",\"411            \",1250.5\r\n",
                 {kPadded}},
        // Values written elsewhere come back padded; an unquoted account is its text.
        ReadCase{"BareAndShort", "\"05-03-2026\",\"F12\",\"INCASARE\",531,\"411\",1250.50\r\n", {kPadded}},
        ReadCase{"OverTwoLines", "\"05-03-2026\",\"F12\",\"INCASARE\"\r\n\"531\",\"411\", 1250.5 \n", {kPadded}},
        ReadCase{"NoFinalLineEndAndLeadingPoint",
                 "\"5\",\"\",\"\",\"531\",\"411\",.5\r\n\"6\",\"D\",\"E\",\"401\",\"5121\",-12",
                 {Note{pad("5", 10), pad("", 10), pad("", 40), "531", pad("411", 15), 0.5},
                  Note{pad("6", 10), pad("D", 10), pad("E", 40), "401", pad("5121", 15), -12}}},
        ReadCase{"LargeAmountsWithinRange",
                 "\"5\",\"\",\"\",\"531\",\"411\",9999999999999.99\r\n\"6\",\"\",\"\",\"531\",\"411\",-1e12\r\n",
                 {Note{pad("5", 10), pad("", 10), pad("", 40), "531", pad("411", 15), 9999999999999.99},
                  Note{pad("6", 10), pad("", 10), pad("", 40), "531", pad("411", 15), -1e12}}},
        ReadCase{"Empty", "\r\n  \r\n", {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(NoteLine, RoundTripKeepsTheNote)
{
    const QVector<Note> notes = {kPadded,
                                 Note{pad("", 10), pad("Ș", 10), pad("ÎNCASARE țară", 40), "", pad("", 15), 0}};
    QString text;
    for (const Note& n : notes)
        text += NoteLineText(n);
    const NoteLinesRead read = ParseNoteLines(text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.notes, notes);
}

struct BadCase {
    const char* name;
    const char* text;
    int line;
};

class NoteLineMalformed : public testing::TestWithParam<BadCase> {};

TEST_P(NoteLineMalformed, RefusedWithItsLine)
{
    const NoteLinesRead read = ParseNoteLines(QString::fromUtf8(GetParam().text));
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.errorLine, GetParam().line);
    EXPECT_FALSE(read.error.isEmpty());
    EXPECT_TRUE(read.notes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteLineMalformed,
    testing::Values(
        BadCase{"MissingValuesAtEnd",
                "\"1\",\"D\",\"E\",\"531\",\"411\",10\r\n\"2\",\"D\",\"E\",\"531\"\r\n", 2},
        // A record short of one value shifts a text into the amount's place; the error
        // names the line of the short record, not the line the shifted value came from.
        BadCase{"ShiftedRecord",
                "\"1\",\"D\",\"E\",\"531\",\"411\",10\r\n\"2\",\"D\",\"531\",\"411\",10\r\n"
                "\"3\",\"D\",\"E\",\"531\",\"411\",10\r\n",
                2},
        BadCase{"EmptyAmount",
                "\"1\",\"D\",\"E\",\"531\",\"411\",\r\n\"2\",\"D\",\"E\",\"531\",\"411\",10\r\n", 1},
        BadCase{"ExtraValue",
                "\"1\",\"D\",\"E\",\"531\",\"411\",10,\"X\"\r\n\"2\",\"D\",\"E\",\"531\",\"411\",10\r\n", 1},
        BadCase{"AmountNotANumber", "\"1\",\"D\",\"E\",\"531\",\"411\",12abc\r\n", 1},
        BadCase{"AmountQuoted", "\"1\",\"D\",\"E\",\"531\",\"411\",\"12\"\r\n", 1},
        BadCase{"UnclosedQuote", "\"1\",\"D\",\"E\r\n\",\"531\",\"411\",12\r\n", 1},
        // A double quote inside a value, which typing refuses too.
        BadCase{"QuoteInBareAccount",
                "\"1\",\"D\",\"E\",\"531\",\"411\",10\r\n\"2\",\"D\",\"E\",40\"1,\"411\",10\r\n", 2},
        BadCase{"QuoteInsideQuotedText",
                "\"1\",\"D\",\"NUME \"CU\" GHILIMELE\",\"531\",\"411\",10\r\n", 1},
        // Amounts that are no finite number an amount can be.
        BadCase{"AmountOverflows",
                "\"1\",\"D\",\"E\",\"531\",\"411\",10\r\n\"2\",\"D\",\"E\",\"531\",\"411\",1e400\r\n", 2},
        BadCase{"AmountNegativeOverflow", "\"1\",\"D\",\"E\",\"531\",\"411\",-1e400\r\n", 1},
        BadCase{"AmountInf", "\"1\",\"D\",\"E\",\"531\",\"411\",inf\r\n", 1},
        BadCase{"AmountNan", "\"1\",\"D\",\"E\",\"531\",\"411\",nan\r\n", 1},
        BadCase{"AmountOutOfRange", "\"1\",\"D\",\"E\",\"531\",\"411\",1e13\r\n", 1},
        // Under the limit as written, at it once rounded to the amount that is stored.
        BadCase{"AmountOutOfRangeRounded",
                "\"1\",\"D\",\"E\",\"531\",\"411\",9999999999999.9999\r\n", 1},
        BadCase{"AmountOutOfRangeRoundedNegative",
                "\"1\",\"D\",\"E\",\"531\",\"411\",-9999999999999.996\r\n", 1}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Every amount a note file holds is taken to the cent or refused: an accepted amount is
// written back with its cents and reads back as the same amount.
TEST(NoteLine, AmountsAtTheLimit)
{
    for (const testsupport::AmountLimitCase& c : testsupport::kAmountLimitCases) {
        SCOPED_TRACE(c.text);
        const NoteLinesRead read = ParseNoteLines(
            QStringLiteral("\"1\",\"D\",\"E\",\"531\",\"411\",%1\r\n").arg(QLatin1String(c.text)));
        if (!c.money) {
            EXPECT_EQ(read.errorLine, 1);
            EXPECT_EQ(read.error, QStringLiteral("suma este prea mare"));
            continue;
        }
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(common::FormatMoney(read.notes[0].sume), QLatin1String(c.money));
        const NoteLinesRead back = ParseNoteLines(NoteLineText(read.notes[0]));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(common::FormatMoney(back.notes[0].sume), QLatin1String(c.money));
    }
}

// The refusal names the fault: a value too many on a record's line is not "values missing",
// whether the file ends there or goes on.
TEST(NoteLine, RefusalNamesTheFault)
{
    const QString next = QStringLiteral("\"2\",\"D\",\"E\",\"531\",\"411\",10\r\n");
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"\"1\",\"D\",\"E\",\"531\",\"5121\",12,5\r\n", "suma are virgula zecimala"},
        {"\"1\",\"D\",\"E\",\"531\",\"5121\",-12, 50 \r\n", "suma are virgula zecimala"},
        {"\"1\",\"D\",\"E\",\"531\",\"411\",10,\"X\"\r\n", "prea multe valori"},
        {"\"1\",\"D\",\"E\",\"531\",\"411\",12.5,5\r\n", "prea multe valori"},
        {"\"1\",\"D\",\"E\",\"531\",\"5121\",1.234,50\r\n", "suma are virgula zecimala"},
        {"\"1\",\"D\",\"E\",\"531\",\"5121\",-1.234.567,5\r\n", "suma are virgula zecimala"},
        {"\"1\",\"D\",\"E\",\"531\",\"5121\",1 234,50\r\n", "suma are virgula zecimala"},
        {"\"1\",\"D\",\"E\",\"531\",\"5121\",1.23,45\r\n", "prea multe valori"},
        // A value missing on the line: the next line's values are not its amount.
        {"\"1\",\"D\",\"E\",\"531\",10\r\n", "lipsesc valori"},
        {"\"1\",\"D\",\"E\",\"531\"\r\n", "lipsesc valori"},
        {"\"1\",\"D\",\"531\",\"411\",10\r\n", "lipsesc valori"},
    };
    for (const auto& c : cases) {
        for (const QString& after : {QString(), next}) {
            const NoteLinesRead read = ParseNoteLines(QString::fromLatin1(c.text) + after);
            EXPECT_EQ(read.errorLine, 1) << c.text;
            EXPECT_EQ(read.error, QString::fromLatin1(c.error)) << c.text;
        }
    }
    // The file ends inside a record: values are missing.
    EXPECT_EQ(ParseNoteLines(next + QStringLiteral("\"1\",\"D\",\"E\",\"531\"\r\n")).error,
              QStringLiteral("lipsesc valori"));
    // A comma ending the line adds no value.
    EXPECT_TRUE(ParseNoteLines(QStringLiteral("\"1\",\"D\",\"E\",\"531\",\"411\",10, \r\n") + next).ok());
}

}  // namespace
