#include "common/money.h"

#include "common/fields.h"
#include "platform/text_decoding.h"

#include <QLocale>
#include <QRegularExpression>

#include <clocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>

namespace common {

namespace {

// Reads a number written with "." as the decimal point. The C library's own strtod
// follows the process locale, which a Qt application takes from the user's settings
// (a "," decimal point on a Romanian desktop), so it reads through the "C" locale.
double parseNumber(const char* latin)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(latin, nullptr, cLocale);
}

double parseNumber(const QByteArray& latin)
{
    return parseNumber(latin.constData());
}

// The amount's decimal form with 15 significant digits: `digits` holds exactly 15
// digits d0 d1 ... d14 and the value is 0.d0d1...d14 x 10^(pointPos), that is the
// decimal point stands after the first `pointPos` digits (pointPos may be <= 0 or > 15).
struct DecimalForm {
    bool negative = false;
    char digits[16] = {};
    int pointPos = 0;
    bool zero = true;
};

DecimalForm decimalForm(double value)
{
    DecimalForm form;
    if (value == 0)
        return form;
    // "d.dddddddddddddde+XX": 15 significant digits, correctly rounded from the binary
    // value (the same digits as the 'g' form with 15 digits).
    // The C++ formatter (fast) rounds an exact half to even, Qt's formatter rounds it away
    // from zero. They differ only when the value lies exactly halfway between two 15-digit
    // forms; a 17-digit form ending in "50" marks the candidates, which take Qt's path.
    char text[40];
    const char* end = nullptr;
    char wide[40];
    const char* wideEnd =
        std::to_chars(wide, wide + sizeof wide, value, std::chars_format::scientific, 16).ptr;
    const char* e = std::find(static_cast<const char*>(wide), wideEnd, 'e');
    const bool maybeHalf = e - wide >= 2 && e[-2] == '5' && e[-1] == '0';
    if (!maybeHalf) {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    } else {
        const QByteArray qt = QByteArray::number(value, 'e', 14);
        std::memcpy(text, qt.constData(), qt.size());
        end = text + qt.size();
    }
    const char* p = text;
    if (*p == '-') {
        form.negative = true;
        ++p;
    }
    int n = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            form.digits[n++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    form.pointPos = exponent + 1;
    form.zero = false;
    return form;
}

// Amounts held to the cent (read from a table, typed, summed cent by cent) are the double
// nearest to their hundredths. For such an amount of at most 15 digits the 15-digit decimal
// form is the hundredths themselves, so rounding keeps it as it is: `cents` receives them.
bool wholeCents(double amount, long long& cents)
{
    const double c = std::round(amount * 100);
    if (!(std::fabs(c) < 1e15) || c / 100 != amount)
        return false;
    cents = static_cast<long long>(c);
    return true;
}

// The amount in hundredths as a digit string (no sign, no leading zeros except "0"),
// rounded half away from zero on the 15-digit decimal form; `negative` is set when the
// rounded amount is below zero. Returns the number of characters written into `out`
// (which holds at least 340 characters).
int hundredths(double amount, bool& negative, char* out)
{
    negative = false;
    if (long long cents = 0; wholeCents(amount, cents)) {
        negative = cents < 0;
        return int(std::to_chars(out, out + 20, negative ? -cents : cents).ptr - out);
    }
    const DecimalForm form = decimalForm(amount);
    if (form.zero) {
        out[0] = '0';
        return 1;
    }
    // Digits up to the position of the hundredths (inclusive).
    const int keep = form.pointPos + 2;
    int n = 0;
    if (keep <= 0) {
        // Below a half hundredth unless exactly at the first digit position.
        out[n++] = (keep == 0 && form.digits[0] >= '5') ? '1' : '0';
    } else if (keep >= 15) {
        std::memcpy(out, form.digits, 15);
        n = 15;
        while (n < keep)
            out[n++] = '0';
    } else {
        std::memcpy(out + 1, form.digits, keep);
        out[0] = '0';  // room for a carry
        n = keep + 1;
        if (form.digits[keep] >= '5') {
            int k = n - 1;
            while (out[k] == '9')
                out[k--] = '0';
            ++out[k];
        }
    }
    int first = 0;
    while (first < n - 1 && out[first] == '0')
        ++first;
    if (first > 0) {
        std::memmove(out, out + first, n - first);
        n -= first;
    }
    negative = form.negative && !(n == 1 && out[0] == '0');
    return n;
}

// Plain decimal text of the 15-digit form, without exponent or trailing zeros.
QString plainDecimal(double value)
{
    const DecimalForm form = decimalForm(value);
    if (form.zero)
        return QStringLiteral("0");
    int len = 15;
    while (len > 1 && form.digits[len - 1] == '0')
        --len;
    const QLatin1String digits(form.digits, len);
    QString intPart;
    QString fracPart;
    if (form.pointPos <= 0) {
        intPart = QStringLiteral("0");
        fracPart = QString(-form.pointPos, u'0') + digits;
    } else if (form.pointPos >= len) {
        intPart = digits + QString(form.pointPos - len, u'0');
    } else {
        intPart = QLatin1String(form.digits, form.pointPos);
        fracPart = QLatin1String(form.digits + form.pointPos, len - form.pointPos);
    }
    QString text = intPart;
    if (!fracPart.isEmpty())
        text += u'.' + fracPart;
    if (form.negative)
        text.prepend(u'-');
    return text;
}

}  // namespace

namespace {
// The text of a finite amount into `text` (at least 410 characters): "-" when it is
// negative, at least one digit before the point and two after it; returns its length.
int moneyText(double amount, char* text)
{
    bool negative = false;
    char cents[400];
    int n = hundredths(amount, negative, cents);
    int t = 0;
    if (negative)
        text[t++] = '-';
    if (n < 3) {
        // At least one digit before the point and two after it.
        std::memmove(cents + 3 - n, cents, n);
        std::memset(cents, '0', 3 - n);
        n = 3;
    }
    std::memcpy(text + t, cents, n - 2);
    t += n - 2;
    text[t++] = '.';
    text[t++] = cents[n - 2];
    text[t++] = cents[n - 1];
    return t;
}
}  // namespace

QString FormatMoney(double amount)
{
    if (!std::isfinite(amount))
        return QString::number(amount);
    char text[410];
    return QString::fromLatin1(text, moneyText(amount, text));
}

double RoundMoney(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    if (amount == 0)
        return 0.0;
    if (long long cents = 0; wholeCents(amount, cents))
        return amount;
    return parseNumber(FormatMoney(amount).toLatin1());
}

QString FormatMoneyGrouped(double amount)
{
    if (!std::isfinite(amount))
        return QString::number(amount);
    // Made in one piece: reports format every amount of every row.
    char plain[410];
    const int n = moneyText(amount, plain);
    const int sign = plain[0] == '-' ? 1 : 0;
    const int digits = n - 3 - sign;  // before the point
    char text[410 + 140];
    int t = 0;
    if (sign)
        text[t++] = '-';
    for (int i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0)
            text[t++] = ',';
        text[t++] = plain[sign + i];
    }
    std::memcpy(text + t, plain + n - 3, 3);
    t += 3;
    return QString::fromLatin1(text, t);
}

QString FormatCentsGrouped(__int128 cents)
{
    // Unsigned, so that the most negative sum has a size too.
    using Size = unsigned __int128;
    const Size size = cents < 0 ? Size(0) - Size(cents) : Size(cents);
    QString whole;
    for (Size rest = size / 100; whole.isEmpty() || rest > 0; rest /= 10)
        whole.prepend(QChar(u'0' + int(rest % 10)));
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += QLatin1Char(',');
        text += whole[i];
    }
    return text + QStringLiteral(".%1").arg(int(size % 100), 2, 10, QLatin1Char('0'));
}

qint64 MoneyCents(double amount)
{
    // Amounts read from the database already carry two decimals: their hundredfold lies
    // within a hair of a whole number and RoundMoney would give exactly that number. Every
    // other amount goes through RoundMoney itself, so halves round as the money text does.
    if (std::isfinite(amount) && std::fabs(amount) < 1e11) {
        const double scaled = amount * 100.0;
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-6)
            return static_cast<qint64>(whole);
    }
    const double scaled = RoundMoney(amount) * 100.0;
    // 2^63, the first hundredfold past what 64 bits hold.
    constexpr double kPast = 9223372036854775808.0;
    if (!(scaled < kPast))
        return std::numeric_limits<qint64>::max();
    if (scaled < -kPast)
        return std::numeric_limits<qint64>::min();
    return std::llround(scaled);
}

bool AmountInRange(double amount)
{
    // The amount as it is stored and written back: 9999999999999.995 rounds to 1e13.
    // Only an amount within one unit of the limit can round up to it.
    if (!std::isfinite(amount))
        return false;
    return std::fabs(amount) < kAmountLimit - 1 || std::fabs(RoundMoney(amount)) < kAmountLimit;
}

QString AmountLimitText()
{
    return FormatCentsGrouped(kAmountLimitCents - 1);
}

QString OverAmountLimitText()
{
    return QStringLiteral("depaseste limita sumelor: o suma poate avea cel mult %1").arg(AmountLimitText());
}

QString AmountRefusedText(const QString& typed)
{
    return QStringLiteral("Suma %1 %2. Suma nu a fost preluata.").arg(typed, OverAmountLimitText());
}

bool StoredValueAsNumber(const QVariant& value, double& out)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        out = value.toDouble();
        return true;
    default:
        break;
    }
    // A blob's bytes are read as a stored text is, whatever encoding wrote them.
    const QString whole = value.typeId() == QMetaType::QByteArray
                              ? platform::decodeStoredText(value.toByteArray())
                              : value.toString();
    bool ok = false;
    out = trimBlanksAndMark(whole).toDouble(&ok);
    return ok;
}

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // A stored text may carry U+FEFF before its number, after blanks or before them, which no
    // reader shows: the number it spells is the one after it, as the text reads
    // (trimBlanksAndMark's order).
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && text[i] == QChar(0xFEFF))
        ++i;
    while (i < n && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < n && text[j].unicode() >= u'0' && text[j].unicode() <= u'9') {
            ++j;
            ++fraction;
        }
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0;
    // Optional exponent, taken only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && text[j].unicode() >= u'0' && text[j].unicode() <= u'9') {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    // The number's characters are all ASCII: a short one is read from the stack.
    const qsizetype length = i - start;
    char latin[64];
    if (length >= qsizetype(sizeof latin))
        return parseNumber(text.mid(start, length).toLatin1());
    for (qsizetype k = 0; k < length; ++k)
        latin[k] = char(text[start + k].unicode());
    latin[length] = 0;
    return parseNumber(latin);
}

bool IsPlainNumber(QStringView text)
{
    // [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?, the whole text; as with the
    // regular expression's "$", one line feed may end it.
    if (text.endsWith(u'\n'))
        text.chop(1);
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto digits = [&](qsizetype& k) {
        const qsizetype from = k;
        while (k < n && text[k].unicode() >= u'0' && text[k].unicode() <= u'9')
            ++k;
        return k - from;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (digits(i) > 0) {
        if (i < n && text[i] == u'.') {
            ++i;
            digits(i);
        }
    } else {
        if (i >= n || text[i] != u'.')
            return false;
        ++i;
        if (digits(i) == 0)
            return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits(i) == 0)
            return false;
    }
    return i == n;
}

bool ParseRomanianNumber(const QString& text, double& out)
{
    static const QRegularExpression form(
        QStringLiteral("^ *([+-]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+)(?:,([0-9]+))? *$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    QString plain = m.captured(1) + m.captured(2).remove(QLatin1Char('.'));
    if (m.hasCaptured(3))
        plain += QLatin1Char('.') + m.captured(3);
    const double value = parseNumber(plain.toLatin1());
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ParseTypedNumber(const QString& text, double& out)
{
    const QString body = trimBlanks(text);
    qsizetype i = 0;
    QByteArray plain;
    if (i < body.size() && (body[i] == u'+' || body[i] == u'-'))
        plain += char(body[i++].unicode());
    // The separators in order of appearance and the digit runs between them.
    QList<QChar> separators;
    QList<qsizetype> runs{0};
    for (; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            ++runs.last();
        else if (c == u'.' || c == u',' || c == u' ') {
            separators.append(c);
            runs.append(0);
        } else
            return false;
    }
    // The decimal separator: the last "." or "," when it stands once and nothing but a
    // thousands separator of another kind comes before it. Any other separator groups
    // thousands: the first group has one to three digits, every later one three.
    QChar decimal;
    if (!separators.isEmpty()) {
        const QChar last = separators.last();
        if (last != u' ' && separators.count(last) == 1)
            decimal = last;
    }
    const qsizetype groups = decimal.isNull() ? runs.size() : runs.size() - 1;
    QChar thousands;
    for (qsizetype k = 0; k + 1 < groups; ++k) {
        if (!thousands.isNull() && separators[k] != thousands)
            return false;
        thousands = separators[k];
    }
    if (!thousands.isNull()) {
        if (runs[0] < 1 || runs[0] > 3)
            return false;
        for (qsizetype k = 1; k < groups; ++k)
            if (runs[k] != 3)
                return false;
    }
    const qsizetype fraction = decimal.isNull() ? 0 : runs.last();
    if (runs[0] + fraction == 0 && groups == 1)
        return false;  // no digit at all
    // The digits without their separators, with "." for the decimal separator.
    for (const QChar c : body) {
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            plain += char(c.unicode());
        else if (!decimal.isNull() && c == decimal)
            plain += '.';
    }
    const double value = parseNumber(plain);
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

double TypedAmountOrLeadingNumber(const QString& text)
{
    double value = 0;
    if (ParseTypedNumber(text, value))
        return value;
    return LeadingNumber(text);
}

QString NumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return plainDecimal(value);
}

QString StoredNumberText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace common
