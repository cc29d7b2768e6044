#include "common/money.h"
#include "common/fields.h"
#include "platform/text_decoding.h"

#include "support/amount_limits.h"
#include "support/amount_texts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

struct MoneyCase {
    double amount;
    const char* text;    // FormatMoney
    double rounded;      // RoundMoney
};

class MoneyTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTest, RoundsHalfAwayFromZeroOnTheDecimalForm)
{
    const MoneyCase& c = GetParam();
    EXPECT_EQ(common::FormatMoney(c.amount).toStdString(), c.text);
    EXPECT_EQ(common::RoundMoney(c.amount), c.rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, MoneyTest,
    ::testing::Values(MoneyCase{2.345, "2.35", 2.35}, MoneyCase{-2.345, "-2.35", -2.35},
                      MoneyCase{0.125, "0.13", 0.13}, MoneyCase{0.005, "0.01", 0.01},
                      MoneyCase{-0.005, "-0.01", -0.01}, MoneyCase{12.344999, "12.34", 12.34},
                      MoneyCase{1234.5, "1234.50", 1234.5}, MoneyCase{-7, "-7.00", -7},
                      MoneyCase{0, "0.00", 0}, MoneyCase{100, "100.00", 100},
                      MoneyCase{-0.001, "0.00", 0}, MoneyCase{-0.0, "0.00", 0},
                      MoneyCase{0.0049, "0.00", 0}, MoneyCase{1.005, "1.01", 1.01},
                      MoneyCase{99.995, "100.00", 100}, MoneyCase{1e-20, "0.00", 0},
                      MoneyCase{1e17, "100000000000000000.00", 1e17},
                      MoneyCase{154785.48, "154785.48", 154785.48},
                      // Exactly halfway between two 15-digit forms: away from zero.
                      MoneyCase{930803355042.0625, "930803355042.06", 930803355042.06},
                      MoneyCase{-7817348911776.125, "-7817348911776.13", -7817348911776.13},
                      MoneyCase{1913914987069445, "1913914987069450.00", 1913914987069450},
                      // Amounts held to the cent up to 15 digits stay as they are; one digit
                      // more and the 15-digit form rounds them.
                      MoneyCase{9999999999999.99, "9999999999999.99", 9999999999999.99},
                      MoneyCase{-123456789012.34, "-123456789012.34", -123456789012.34},
                      MoneyCase{0.07, "0.07", 0.07}, MoneyCase{-0.01, "-0.01", -0.01},
                      MoneyCase{99999999999999.99, "100000000000000.00", 1e14},
                      MoneyCase{1e13 + 0.01, "10000000000000.00", 1e13}));

TEST(MoneyGroupedTest, UsesFixedSeparators)
{
    EXPECT_EQ(common::FormatMoneyGrouped(1234567.891), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(common::FormatMoneyGrouped(-999.995), QStringLiteral("-1,000.00"));
    EXPECT_EQ(common::FormatMoneyGrouped(123), QStringLiteral("123.00"));
    EXPECT_EQ(common::FormatMoneyGrouped(-0.001), QStringLiteral("0.00"));
    EXPECT_EQ(common::FormatMoneyGrouped(-1234567890123.45), QStringLiteral("-1,234,567,890,123.45"));
    EXPECT_EQ(common::FormatMoneyGrouped(1e17), QStringLiteral("100,000,000,000,000,000.00"));
    EXPECT_EQ(common::FormatMoneyGrouped(std::numeric_limits<double>::infinity()), QStringLiteral("inf"));
    // Every amount reads as its plain text with a comma before each group of three digits
    // left of the point.
    int amounts = 0;
    for (double amount = 0.004; std::fabs(amount) < 2e15; amount = amount * -1.37 + (amount < 0 ? 0.03 : -0.07)) {
        ++amounts;
        const QString grouped = common::FormatMoneyGrouped(amount);
        EXPECT_EQ(QString(grouped).remove(u','), common::FormatMoney(amount)) << amount;
        const qsizetype point = grouped.indexOf(u'.');
        for (qsizetype i = point - 1, group = 0; i >= 0 && grouped[i] != u'-'; --i, ++group)
            EXPECT_EQ(grouped[i] == u',', group % 4 == 3) << grouped.toStdString();
    }
    EXPECT_GT(amounts, 100);
}

TEST(LeadingNumberTest, ReadsUpToTheFirstOtherCharacter)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"401A", 401},     {"CASA", 0},      {" -12.5x", -12.5}, {".5", 0.5},
        {"", 0},           {"-", 0},         {"+3", 3},          {"1e3", 1000},
        {"2E-2z", 0.02},   {"7e", 7},        {"7e+", 7},         {"1,5", 1},
        {"  -0.5", -0.5},  {"5.", 5},        {"12 34", 12},      {"-.25", -0.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(common::LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // A stored text led by U+FEFF, as its one decoder reads it, spells the number after it.
    EXPECT_DOUBLE_EQ(common::LeadingNumber(QStringLiteral("\uFEFF401.1")), 401.1);
    EXPECT_DOUBLE_EQ(common::LeadingNumber(QStringLiteral("\uFEFF -7x")), -7);
    EXPECT_DOUBLE_EQ(common::LeadingNumber(QStringLiteral("4\uFEFF01")), 4);
}

// A stored value used as a number reads a blob as a stored text is read, so that a text and
// a blob of the same bytes are the same number, or both no number: a Windows-1250 no-break
// space (0xA0) is a blank either way.
TEST(StoredValueAsNumberTest, ABlobReadsAsTheTextOfTheSameBytes)
{
    const QByteArray cases[] = {
        QByteArray("\xA0" "3"), QByteArray("\xEF\xBB\xBF" "3"), QByteArray(" 12.5 "),
        QByteArray("\xA0"), QByteArray("3\xC3"), QByteArray("7"),
    };
    for (const QByteArray& bytes : cases) {
        double asText = -1, asBlob = -2;
        const bool text = common::StoredValueAsNumber(platform::decodeStoredText(bytes), asText);
        const bool blob = common::StoredValueAsNumber(QVariant(bytes), asBlob);
        EXPECT_EQ(blob, text) << bytes.toHex().toStdString();
        if (text && blob)
            EXPECT_EQ(asBlob, asText) << bytes.toHex().toStdString();
    }
    double number = 0;
    ASSERT_TRUE(common::StoredValueAsNumber(QVariant(QByteArray("\xA0" "3")), number));
    EXPECT_EQ(number, 3);
}

// Blanks and one U+FEFF before a stored number are left out in whichever order they stand,
// by the whole-number reader and the leading-number reader alike, as the one trim
// (trimBlanksAndMark) leaves them out of a stored invoice; a second mark, or one inside the
// text, is a character of it.
TEST(StoredValueAsNumberTest, BlanksAndOneMarkInEitherOrderAreLeftOut)
{
    const struct {
        const char16_t* text;
        const char16_t* trimmed;  // trimBlanksAndMark
        bool whole;               // StoredValueAsNumber reads a number
        double leading;           // LeadingNumber
    } cases[] = {
        {u" \uFEFF3", u"3", true, 3},
        {u"\uFEFF 3 ", u"3", true, 3},
        {u"  \uFEFF  3  ", u"3", true, 3},
        {u"\uFEFF3", u"3", true, 3},
        {u" 3 ", u"3", true, 3},
        {u"  \uFEFFF5 ", u"F5", false, 0},
        {u"\uFEFF\uFEFF3", u"\uFEFF3", false, 0},
        {u" \uFEFF \uFEFF3", u"\uFEFF3", false, 0},
        {u"3\uFEFF", u"3\uFEFF", false, 3},
        {u" \uFEFF ", u"", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QStringView(c.text).toString();  // as it stands: fromUtf16 would drop a leading U+FEFF
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        EXPECT_EQ(common::trimBlanksAndMark(text).toString(), QStringView(c.trimmed).toString());
        double number = -1;
        EXPECT_EQ(common::StoredValueAsNumber(text, number), c.whole);
        if (c.whole)
            EXPECT_EQ(number, c.leading);
        EXPECT_EQ(common::LeadingNumber(text), c.leading);
        // A blob of the same bytes reads the same.
        double fromBlob = -1;
        EXPECT_EQ(common::StoredValueAsNumber(QVariant(text.toUtf8()), fromBlob), c.whole);
        if (c.whole)
            EXPECT_EQ(fromBlob, c.leading);
    }
}

// Switches the C library's number format to one whose decimal point is ",", as a Qt
// application on a Romanian desktop runs (Qt takes the user's locale at its start).
// When no such locale is installed one is compiled into a temporary folder.
class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        previous_ = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"ro_RO.UTF-8", "ro_RO.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
            if (use(name))
                return;
        if (!compiled_.isValid())
            return;
        const QString name = QStringLiteral("ro_RO.UTF-8");
        if (QProcess::execute(QStringLiteral("localedef"),
                              {"-i", "ro_RO", "-f", "UTF-8", compiled_.filePath(name)}) != 0)
            return;
        qputenv("LOCPATH", compiled_.path().toLocal8Bit());
        use(name.toLatin1().constData());
    }
    ~CommaDecimalLocale()
    {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        qunsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    bool use(const char* name)
    {
        if (!std::setlocale(LC_NUMERIC, name))
            return false;
        active_ = std::string(std::localeconv()->decimal_point) == ",";
        if (!active_)
            std::setlocale(LC_NUMERIC, previous_.c_str());
        return active_;
    }
    std::string previous_;
    QTemporaryDir compiled_;
    bool active_ = false;
};

// A typed amount with a decimal comma is read as meant only when the whole text is written
// the Romanian way; every other text keeps its leading-number reading.
TEST(PlainNumberTest, WholeTextInPlainDecimalNotation)
{
    // One line feed may end the text (a quoted value of a record can hold it).
    for (const char* text : {"12", "-3.5", "+0.", ".5", "1e3", "2.5E-2", "1.e5", "+.5e-3", "12\n"})
        EXPECT_TRUE(common::IsPlainNumber(QString::fromLatin1(text))) << text;
    for (const char* text : {"", " 12", "12 ", "1,5", "1.234,50", "1.2.3", "e3", ".", "-", "12a", "0x10",
                             "inf", "nan", "1e", "1e+", "+", "-.", ".e1", "\n", "12\n\n", "12\r\n", "\n12"})
        EXPECT_FALSE(common::IsPlainNumber(QString::fromLatin1(text))) << text;
    // Digits are ASCII digits only.
    EXPECT_FALSE(common::IsPlainNumber(QString::fromUtf8("\xd9\xa3")));
    EXPECT_FALSE(common::IsPlainNumber(QString::fromUtf8("1\xef\xbc\x92")));
}

TEST(TypedAmountOrLeadingNumberTest, WholeTypedNumbersAsMeantOtherTextsByTheirLeadingNumber)
{
    const struct {
        const char* text;
        bool number;  // read through ParseTypedNumber
        double typed; // TypedAmountOrLeadingNumber
    } cases[] = {
        {"+0,05", true, 0.05},       {" 12,50 ", true, 12.5},      {"1.234.567,8", true, 1234567.8},
        {"1,234,567.89", true, 1234567.89}, {"1 234 567", true, 1234567}, {"1 234.5", true, 1234.5},
        {"12,", true, 12},           {"-,5", true, -0.5},          {".5", true, 0.5},
        {"300", true, 300},          {"1.500", true, 1.5},         {"1,5", true, 1.5},
        // Groups after a thousands separator have three digits, the first one to three;
        // one kind of thousands separator; the decimal separator stands once.
        {"1.2.3", false, 1.2},       {"1234.567,8", false, 1234.567}, {"1 2", false, 1},
        {"1.234,567,89", false, 1.234}, {"1 234.567,5", false, 1}, {",234.5", false, 0},
        {"1234,50x", false, 1234},   {"1e3", false, 1000},         {",", false, 0},
        {"", false, 0},              {"-", false, 0},              {"1\u00a0234", false, 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);  // "1\u00a0234" holds a no-break space
        EXPECT_DOUBLE_EQ(common::TypedAmountOrLeadingNumber(text), c.typed) << c.text;
        double value = -99;
        EXPECT_EQ(common::ParseTypedNumber(text, value), c.number) << c.text;
        EXPECT_DOUBLE_EQ(value, c.number ? c.typed : -99) << c.text;
    }
    for (const testsupport::AmountText& c : testsupport::kAmountTexts) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_DOUBLE_EQ(common::TypedAmountOrLeadingNumber(text), c.meant) << c.text;
        double value = -99;
        EXPECT_EQ(common::ParseTypedNumber(text, value), c.number) << c.text;
    }
}

// The amount limit: an amount is taken when its money text, the 15 significant digits the
// files carry, holds its cents; written as a file writes it and read back, it is the same
// amount to the cent.
TEST(AmountLimitTest, AcceptedAmountsComeBackToTheCent)
{
    for (const testsupport::AmountLimitCase& c : testsupport::kAmountLimitCases) {
        SCOPED_TRACE(c.text);
        const double amount = common::LeadingNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(common::AmountInRange(amount), c.money != nullptr);
        if (!c.money)
            continue;
        EXPECT_EQ(common::FormatMoney(amount), QLatin1String(c.money));
        const double back = common::LeadingNumber(common::NumberText(amount));
        EXPECT_EQ(common::FormatMoney(back), QLatin1String(c.money));
    }
    for (const double amount : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(common::AmountInRange(amount));
    EXPECT_EQ(common::AmountLimitText(), QStringLiteral("9,999,999,999,999.99"));
    EXPECT_EQ(common::AmountRefusedText(QStringLiteral("1e20")),
              QStringLiteral("Suma 1e20 depaseste limita sumelor: o suma poate avea cel mult "
                             "9,999,999,999,999.99. Suma nu a fost preluata."));
}

TEST(MoneyCentsTest, MoneyCentsIsRoundMoneyInCents)
{
    for (double x : {0.0, 0.005, -0.005, 12.344999, 100.0, 7.128, 2.345, -2.345, 0.125, 1234.5,
                     -7.0, 123456789.015, 99999999999.995, 1e12 + 0.5, 0.1 + 0.2, 1e-9})
        EXPECT_EQ(common::MoneyCents(x), std::llround(common::RoundMoney(x) * 100.0)) << x;
}

// Sums in whole cents are exact and know the amount limit: the cents of the limit's cases
// are within it as the amounts are, and a sum past it is named to the cent, however far.
TEST(MoneyCentsTest, SumsInCentsKnowTheLimit)
{
    for (const testsupport::AmountLimitCase& c : testsupport::kAmountLimitCases) {
        const double amount = common::LeadingNumber(QString::fromLatin1(c.text));
        if (std::fabs(amount) < 1e15)
            EXPECT_EQ(common::CentsInRange(common::MoneyCents(amount)), c.money != nullptr) << c.text;
    }
    const struct {
        std::vector<double> amounts;
        bool inRange;
        const char* named;
    } cases[] = {
        {{9999999999999.99, 0.03}, false, "10,000,000,000,000.02"},
        {{9999999999999.99, 0.03, -0.03}, true, "9,999,999,999,999.99"},
        {{-9999999999999.99, -0.01}, false, "-10,000,000,000,000.00"},
        {std::vector<double>(100000, 9999999999999.99), false, "999,999,999,999,999,000.00"},
        {{0.1, 0.2, 0.3}, true, "0.60"},
    };
    for (const auto& c : cases) {
        common::CentsSum sum;
        for (const double amount : c.amounts)
            sum.add(amount);
        EXPECT_EQ(sum.inRange(), c.inRange) << c.named;
        EXPECT_EQ(common::FormatCentsGrouped(sum.cents()), QLatin1String(c.named));
    }
    EXPECT_EQ(common::MoneyCents(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(common::MoneyCents(-1e300), std::numeric_limits<qint64>::min());
}

TEST(MoneyLocaleTest, DecimalPointIsAlwaysAPoint)
{
    CommaDecimalLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a comma decimal point";
    EXPECT_EQ(common::RoundMoney(2.345), 2.35);
    EXPECT_EQ(common::RoundMoney(-1234.565), -1234.57);
    EXPECT_EQ(common::LeadingNumber(u"12.5x"), 12.5);
    EXPECT_EQ(common::LeadingNumber(u"-0.25e1"), -2.5);
    EXPECT_EQ(common::FormatMoney(1234.5), QStringLiteral("1234.50"));
    EXPECT_EQ(common::NumberText(1250.5), QStringLiteral("1250.5"));
}

TEST(NumberTextTest, PlainDecimalWithoutExponentOrTrailingZeros)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1250.5, "1250.5"}, {300, "300"},      {0, "0"},           {-12.25, "-12.25"},
        {-0.0, "0"},        {0.1, "0.1"},      {1e20, "100000000000000000000"},
        {1.5e-7, "0.00000015"}, {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::NumberText(c.value).toStdString(), c.text);
}

}  // namespace
