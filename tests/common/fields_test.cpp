/*
 * Tests the reader that splits comma-separated text into values, the small text helpers it relies
 * on, and the round trip of the company settings line through DOS.MCO. A value is either quoted or
 * bare. Text after a closing quote is dropped up to the next comma. The reader reports the line of
 * the last value it returned, whether that value was quoted, and when only blank lines remain.
 */
#include "common/company.h"
#include "common/fields.h"

#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

// Drains the reader until next() returns an empty optional, so every case in the table is checked
// as one whole list of values.
QStringList readAll(const QString& text)
{
    common::FieldReader reader(text);
    QStringList values;
    while (auto v = reader.next())
        values << *v;
    return values;
}

TEST(FieldReaderTest, QuotedAndBareValues)
{
    // In "\"a\"junk" the text after the closing quote is lost, and "a,,b" keeps an empty middle
    // value. Blank or blank-only lines give no values, an unclosed quote yields its text, and
    // empty input yields none.
    const struct {
        const char* text;
        QStringList values;
    } cases[] = {
        {"\"a, b\",\"  c  \"\r\n", {"a, b", "  c  "}},
        {"  12 , x y ,\"q\"", {"12", "x y", "q"}},
        {"\"a\"junk,b\r\n\"c\"", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"\"x\"\r\n\r\n   \r\n\"y\"\r\n", {"x", "y"}},
        {"\"\",\"\"", {"", ""}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(QString::fromLatin1(c.text)), c.values) << c.text;
}

TEST(FieldReaderTest, TracksLinesQuotesAndEnd)
{
    common::FieldReader reader(QStringLiteral("\"a\",1\r\nb\r\n  \r\n"));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(*reader.next(), QStringLiteral("a"));
    EXPECT_TRUE(reader.lastWasQuoted());
    EXPECT_EQ(*reader.next(), QStringLiteral("1"));
    EXPECT_FALSE(reader.lastWasQuoted());
    // line() is still 1 here because "1" was read on the first line, before the reader crossed the
    // CR LF.
    EXPECT_EQ(reader.line(), 1);
    EXPECT_EQ(*reader.next(), QStringLiteral("b"));
    EXPECT_EQ(reader.line(), 2);
    // The trailing "  \r\n" is only blanks, so atEnd() is already true after "b" and next()
    // returns nothing.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.next().has_value());
}

TEST(FieldHelpersTest, FitTrimAndQuoteCheck)
{
    // fitText pads with spaces or cuts to exactly the width: "401" to 6 gains three blanks, and
    // "12345678" to 5 keeps "12345".
    EXPECT_EQ(common::fitText("401", 6), QStringLiteral("401   "));
    EXPECT_EQ(common::fitText("12345678", 5), QStringLiteral("12345"));
    // Only spaces are trimmed: the tab before the last space stays in the result.
    EXPECT_EQ(common::trimBlanks("  a b \t "), QStringLiteral("a b \t"));
    EXPECT_TRUE(common::hasQuoteOrBreak("a\"b"));
    EXPECT_TRUE(common::hasQuoteOrBreak("a\nb"));
    EXPECT_FALSE(common::hasQuoteOrBreak("a, b"));
}

TEST(CompanySettingsTest, WritesQuotedLineAndReadsItBack)
{
    testsupport::TempWorkdir dir(false);
    const common::CompanySettings s{QStringLiteral("ALFA, SRL"), QStringLiteral("Str. Ă 1"),
                                    QStringLiteral("-0.5"), QStringLiteral("2026")};
    ASSERT_TRUE(common::writeCompanySettings(dir.path(), s));
    // Every field is quoted, even ones without a comma, and "Ă" is written as its two UTF-8 bytes
    // C4 82. The line ends in CR LF.
    EXPECT_EQ(dir.read("DOS.MCO"),
              QByteArray("\"ALFA, SRL\",\"Str. \xC4\x82 1\",\"-0.5\",\"2026\"\r\n"));
    const common::CompanySettings back = common::readCompanySettings(dir.path());
    EXPECT_EQ(back.name, s.name);
    EXPECT_EQ(back.address, s.address);
    EXPECT_EQ(back.printerFontOffset, s.printerFontOffset);
    EXPECT_EQ(back.fiscalYear, s.fiscalYear);
}

TEST(CompanySettingsTest, MissingFileOrShortLineLeavesValuesEmpty)
{
    testsupport::TempWorkdir dir(false);
    common::CompanySettings s = common::readCompanySettings(dir.path());
    EXPECT_TRUE(s.name.isEmpty() && s.address.isEmpty() && s.printerFontOffset.isEmpty() &&
                s.fiscalYear.isEmpty());
    // The bare second value loses its surrounding blanks, and the two fields missing from this
    // line stay empty.
    dir.write("DOS.MCO", "\"NUME\",  adresa bare \r\n");
    s = common::readCompanySettings(dir.path());
    EXPECT_EQ(s.name, QStringLiteral("NUME"));
    EXPECT_EQ(s.address, QStringLiteral("adresa bare"));
    EXPECT_TRUE(s.printerFontOffset.isEmpty());
    EXPECT_TRUE(s.fiscalYear.isEmpty());
}

}  // namespace
