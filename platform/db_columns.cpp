#include "platform/db_columns.h"

#include "platform/db_parts.h"
#include "platform/db_stored.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

namespace platform {

// ---------------------------------------------------------------------------
// Column kinds and value acceptance

namespace db_parts {

// Integer kinds that fit a 64-bit signed integer (unsigned 64-bit is not among them).
bool isIntegerType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QString valueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

}  // namespace db_parts

using db_parts::isIntegerType;
using db_parts::valueText;

namespace {

// Removes leading and trailing spaces only (not tabs or line breaks).
QString trimSpaces(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

bool isNumericType(const QVariant& v)
{
    const int type = v.typeId();
    return isIntegerType(v) || type == QMetaType::ULongLong || type == QMetaType::Double ||
           type == QMetaType::Float;
}

// A number from a numeric value or from a text that is wholly a number ("." decimal point).
bool toNumber(const QVariant& value, double& out)
{
    if (isNumericType(value)) {
        out = value.toDouble();
        return std::isfinite(out);
    }
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return false;
    const QString s = trimSpaces(value.toString());
    if (s.isEmpty())
        return false;
    // Only plain decimal notation: digits, one optional sign, ".", exponent.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(s).hasMatch())
        return false;
    bool ok = false;
    out = s.toDouble(&ok);
    return ok && std::isfinite(out);
}

bool acceptInteger(const QVariant& value, qint64 low, qint64 high, QVariant& stored)
{
    double d = 0;
    if (!toNumber(value, d))
        return false;
    // The engine rounds a fractional value to the nearest integer (ties to even).
    const double r = std::nearbyint(d);
    if (r < double(low) || r > double(high))
        return false;
    stored = qint64(r);
    return true;
}

bool acceptDate(const QVariant& value, QVariant& stored)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QString)
        date = dateOfText(value.toString());
    if (!date.isValid())
        return false;
    stored = date.toString(QStringLiteral("yyyy-MM-dd"));
    return true;
}

bool acceptYesNo(const QVariant& value, QVariant& stored)
{
    if (value.typeId() == QMetaType::QString) {
        const QString s = trimSpaces(value.toString());
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0) {
            stored = qint64(1);
            return true;
        }
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 ||
            s.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0) {
            stored = qint64(0);
            return true;
        }
    }
    double d = 0;
    if (!toNumber(value, d))
        return false;
    stored = qint64(d != 0 ? 1 : 0);
    return true;
}

}  // namespace

QDate dateOfText(const QString& text)
{
    // The date: "yyyy-mm-dd", or "dd-mm-yyyy", "dd.mm.yyyy", "dd/mm/yyyy" with one
    // separator throughout; day and month of one or two digits. Then, optionally, a time of
    // day after blanks or a "T": hours and minutes, seconds with any fraction, "AM" or "PM"
    // (a 12-hour clock), and a zone, after blanks or none: an offset ("+02:00", "-0500"), or
    // a name of one ("Z", "UTC", "GMT", "UT", these three with an offset too, "WET", "CET",
    // "EET" and their summer times). The time and the zone name no other day than the one
    // written.
    static const QRegularExpression form(
        QStringLiteral(
            "^ *(?:(?<y1>[0-9]{4})-(?<m1>[0-9]{1,2})-(?<d1>[0-9]{1,2})"
            "|(?<d2>[0-9]{1,2})(?<sep>[./-])(?<m2>[0-9]{1,2})\\k<sep>(?<y2>[0-9]{4}))"
            "(?:(?: +|T)(?<hour>[0-9]{1,2}):(?<minute>[0-9]{2})"
            "(?::(?<second>[0-9]{2})(?:[.,][0-9]+)?)?"
            "(?: *(?<half>AM|PM))?"
            "(?: *(?:Z|(?:UTC|GMT|UT)(?:[+-](?:[01][0-9]|2[0-3]|[0-9])(?::?[0-5][0-9])?)?"
            "|[+-](?:[01][0-9]|2[0-3])(?::?[0-5][0-9])?"
            "|WET|WEST|CET|CEST|EET|EEST))?)? *$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    if (m.hasCaptured(u"hour")) {
        int hour = m.captured(u"hour").toInt();
        if (m.hasCaptured(u"half")) {
            // A 12-hour clock counts 12, 1, ..., 11: 12 AM is midnight, 12 PM noon.
            if (hour < 1 || hour > 12)
                return {};
            hour = hour % 12 + (m.captured(u"half").compare(u"PM", Qt::CaseInsensitive) == 0 ? 12 : 0);
        }
        if (!QTime(hour, m.captured(u"minute").toInt(), m.captured(u"second").toInt()).isValid())
            return {};
    }
    if (m.hasCaptured(u"y1"))
        return QDate(m.captured(u"y1").toInt(), m.captured(u"m1").toInt(), m.captured(u"d1").toInt());
    // Day first, whatever the separator and whatever the time: "1/5/2024 10:30:00 AM" is the
    // first of May.
    return QDate(m.captured(u"y2").toInt(), m.captured(u"m2").toInt(), m.captured(u"d2").toInt());
}

ColumnInfo parseColumnType(const QString& name, const QString& declaredType)
{
    ColumnInfo info;
    info.name = name;
    const QString t = declaredType.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("^(TEXT|VARCHAR|CHAR)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (auto m = sized.match(t); m.hasMatch()) {
        info.kind = ColumnKind::Text;
        info.textSize = m.captured(2).toInt();
    } else if (t == QLatin1String("TEXT")) {
        info.kind = ColumnKind::Text;
    } else if (t == QLatin1String("MEMO") || t == QLatin1String("MEMO TEXT")) {
        info.kind = ColumnKind::Memo;
    } else if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") ||
               t == QLatin1String("FLOAT") || t == QLatin1String("SINGLE") ||
               t == QLatin1String("CURRENCY")) {
        info.kind = ColumnKind::Double;
    } else if (t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT")) {
        info.kind = ColumnKind::SmallInt;
    } else if (t == QLatin1String("LONG") || t == QLatin1String("INTEGER") ||
               t == QLatin1String("INT")) {
        info.kind = ColumnKind::Long;
    } else if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE")) {
        info.kind = ColumnKind::DateTime;
    } else if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") ||
               t == QLatin1String("BOOLEAN")) {
        info.kind = ColumnKind::YesNo;
    } else {
        info.kind = ColumnKind::Other;
    }
    return info;
}

bool acceptValue(const ColumnInfo& column, const QVariant& value, QVariant& stored)
{
    if (!value.isValid() || value.isNull()) {
        stored = QVariant();
        return true;
    }
    switch (column.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo: {
        QString s;
        if (value.typeId() == QMetaType::QByteArray) {
            // Bytes that are no UTF-8 text (a text of another code page kept as bytes) would
            // come out as replacement characters: they are kept as they are, a byte a
            // character against the column's width. UTF-8 bytes are their text, a leading
            // U+FEFF included.
            const QByteArray bytes = value.toByteArray();
            const std::optional<QString> text = storedUtf8Text(bytes);
            if (!text) {
                if (column.kind == ColumnKind::Text && column.textSize > 0 &&
                    bytes.size() > column.textSize)
                    return false;
                stored = bytes;
                return true;
            }
            s = *text;
        } else {
            s = valueText(value);
        }
        if (column.kind == ColumnKind::Text && column.textSize > 0 &&
            s.toUcs4().size() > column.textSize)
            return false;
        stored = s;
        return true;
    }
    case ColumnKind::Double: {
        double d = 0;
        if (!toNumber(value, d))
            return false;
        stored = d;
        return true;
    }
    case ColumnKind::SmallInt:
        return acceptInteger(value, -32768, 32767, stored);
    case ColumnKind::Long:
        return acceptInteger(value, std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max(), stored);
    case ColumnKind::DateTime:
        return acceptDate(value, stored);
    case ColumnKind::YesNo:
        return acceptYesNo(value, stored);
    case ColumnKind::Other:
        break;
    }
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        stored = valueText(value);
    else
        stored = value;
    return true;
}

int findColumn(const QList<ColumnInfo>& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool columnTakes(const QList<ColumnInfo>& columns, const QString& name, const QVariant& value,
                 QVariant& stored)
{
    const int i = findColumn(columns, name);
    return i >= 0 && acceptValue(columns[i], value, stored);
}

}  // namespace platform
