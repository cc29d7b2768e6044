#include "common/money.h"

#include "platform/files.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace common {

namespace {

// Reads a number written with "." as the decimal point. The C library's own strtod
// follows the process locale, which a Qt application takes from the user's settings
// (a "," decimal point on a Romanian desktop), so it reads through the "C" locale.
double parseNumber(const QByteArray& latin)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(latin.constData(), nullptr, cLocale);
}

// The amount's decimal form with 15 significant digits: `digits` holds exactly 15
// digits d0 d1 ... d14 and the value is 0.d0d1...d14 x 10^(pointPos), that is the
// decimal point stands after the first `pointPos` digits (pointPos may be <= 0 or > 15).
struct DecimalForm {
    bool negative = false;
    QString digits;
    int pointPos = 0;
    bool zero = true;
};

DecimalForm decimalForm(double value)
{
    DecimalForm form;
    if (value == 0)
        return form;
    // "d.dddddddddddddde+XX": 15 significant digits, rounded by the runtime from the
    // binary value (the same digits as the 'g' form with 15 digits).
    const QString text = QString::number(value, 'e', 14);
    int i = 0;
    if (text.at(0) == u'-') {
        form.negative = true;
        i = 1;
    }
    const int ePos = text.indexOf(u'e');
    for (int k = i; k < ePos; ++k)
        if (text.at(k).isDigit())
            form.digits.append(text.at(k));
    const int exponent = text.mid(ePos + 1).toInt();
    form.pointPos = exponent + 1;
    form.zero = false;
    return form;
}

// Adds one to a string of decimal digits (carry propagates; may grow by one digit).
void incrementDigits(QString& digits)
{
    int k = digits.size() - 1;
    while (k >= 0) {
        if (digits[k] == u'9') {
            digits[k] = u'0';
            --k;
        } else {
            digits[k] = QChar(digits[k].unicode() + 1);
            return;
        }
    }
    digits.prepend(u'1');
}

// The amount in hundredths as a digit string (no sign, no leading zeros except "0"),
// rounded half away from zero on the 15-digit decimal form; `negative` is set when the
// rounded amount is below zero.
QString hundredths(double amount, bool& negative)
{
    negative = false;
    const DecimalForm form = decimalForm(amount);
    if (form.zero)
        return QStringLiteral("0");
    // Digits before the position of the hundredths (inclusive).
    const int keep = form.pointPos + 2;
    QString cents;
    if (keep <= 0) {
        // Below a half hundredth unless exactly at the first digit position.
        if (keep == 0 && form.digits.at(0) >= u'5')
            cents = QStringLiteral("1");
        else
            cents = QStringLiteral("0");
    } else if (keep >= form.digits.size()) {
        cents = form.digits + QString(keep - form.digits.size(), u'0');
    } else {
        cents = form.digits.left(keep);
        if (form.digits.at(keep) >= u'5')
            incrementDigits(cents);
    }
    int firstNonZero = 0;
    while (firstNonZero < cents.size() - 1 && cents.at(firstNonZero) == u'0')
        ++firstNonZero;
    cents = cents.mid(firstNonZero);
    negative = form.negative && cents != QLatin1String("0");
    return cents;
}

// Plain decimal text of the 15-digit form, without exponent or trailing zeros.
QString plainDecimal(double value)
{
    const DecimalForm form = decimalForm(value);
    if (form.zero)
        return QStringLiteral("0");
    QString digits = form.digits;
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString intPart;
    QString fracPart;
    if (form.pointPos <= 0) {
        intPart = QStringLiteral("0");
        fracPart = QString(-form.pointPos, u'0') + digits;
    } else if (form.pointPos >= digits.size()) {
        intPart = digits + QString(form.pointPos - digits.size(), u'0');
    } else {
        intPart = digits.left(form.pointPos);
        fracPart = digits.mid(form.pointPos);
    }
    QString text = intPart;
    if (!fracPart.isEmpty())
        text += u'.' + fracPart;
    if (form.negative)
        text.prepend(u'-');
    return text;
}

}  // namespace

QString FormatMoney(double amount)
{
    if (!std::isfinite(amount))
        return QString::number(amount);
    bool negative = false;
    QString cents = hundredths(amount, negative);
    if (cents.size() < 3)
        cents = QString(3 - cents.size(), u'0') + cents;
    QString text = cents.left(cents.size() - 2) + u'.' + cents.right(2);
    if (negative)
        text.prepend(u'-');
    return text;
}

double RoundMoney(double amount)
{
    if (!std::isfinite(amount))
        return amount;
    return parseNumber(FormatMoney(amount).toLatin1());
}

QString FormatMoneyGrouped(double amount)
{
    QString text = FormatMoney(amount);
    if (!std::isfinite(amount))
        return text;
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    const int point = text.indexOf(u'.');
    QString intPart = text.left(point);
    for (int k = intPart.size() - 3; k > 0; k -= 3)
        intPart.insert(k, u',');
    return (negative ? QStringLiteral("-") : QString()) + intPart + text.mid(point);
}

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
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
    return parseNumber(text.mid(start, i - start).toLatin1());
}

QString NumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return plainDecimal(value);
}

void StripBlankLines(const QString& path)
{
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    if (!ok)
        throw std::runtime_error("cannot read " + path.toStdString());
    QString kept;
    for (const QString& line : platform::splitLines(text)) {
        bool content = false;
        for (QChar c : line)
            if (c != u' ') {
                content = true;
                break;
            }
        if (content)
            kept += line + QStringLiteral("\r\n");
    }
    if (!platform::writeTextAtomic(path, kept))
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace common
