#include "accounting/journal/noteline.h"

#include "common/fields.h"
#include "common/money.h"

#include <QRegularExpression>


namespace talmer {

Note fitNote(const Note& note)
{
    Note fitted = note;
    fitted.dat = common::fitText(note.dat, kDatWidth);
    fitted.doc = common::fitText(note.doc, kDocWidth);
    fitted.explic = common::fitText(note.explic, kExplicWidth);
    fitted.contc = common::fitText(note.contc, kContcWidth);
    return fitted;
}

QString NoteLineText(const Note& note)
{
    const Note n = fitNote(note);
    const QChar q = QLatin1Char('"');
    QString line;
    line.reserve(120);
    line += q + n.dat + q + QLatin1Char(',');
    line += q + n.doc + q + QLatin1Char(',');
    line += q + n.explic + q + QLatin1Char(',');
    line += q + n.contd + q + QLatin1Char(',');
    line += q + n.contc + q + QLatin1Char(',');
    line += common::NumberText(n.sume);
    line += QLatin1String("\r\n");
    return line;
}

bool noteHasUnwritableValue(const Note& note)
{
    return common::hasQuoteOrBreak(note.dat) || common::hasQuoteOrBreak(note.doc)
        || common::hasQuoteOrBreak(note.explic) || common::hasQuoteOrBreak(note.contd)
        || common::hasQuoteOrBreak(note.contc);
}

namespace {

// An amount written with a decimal comma, which the comma splits into two values on its
// line: bare digits after an amount that, joined to them by the comma, make a typed
// number ("12,5", "1.234,50", "1 234,50", "-1.234.567,5").
bool splitByDecimalComma(const QString& amount, const QString& rest)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    double joined = 0;
    return digits.match(rest).hasMatch()
        && common::ParseTypedNumber(common::trimBlanks(amount) + QLatin1Char(',') + rest, joined);
}

}  // namespace

NoteLinesRead ParseNoteLines(const QString& text)
{
    NoteLinesRead result;
    common::FieldReader reader(text);
    while (!reader.atEnd()) {
        QString values[6];
        int firstLine = 0;  // the line where the record begins, named in its error
        bool shortLine = false;  // a value came from a line after the record's first
        for (int i = 0; i < 6; ++i) {
            const std::optional<QString> value = reader.next();
            if (!value) {
                result.notes.clear();
                result.errorLine = firstLine > 0 ? firstLine : reader.line();
                result.error = QStringLiteral("lipsesc valori");
                return result;
            }
            if (i == 0)
                firstLine = reader.line();
            else if (reader.line() != firstLine)
                shortLine = true;
            QString error;
            if (i == 5 && !reader.lastWasQuoted() && splitByDecimalComma(*value, reader.restOfLine()))
                error = QStringLiteral("suma are virgula zecimala");
            else if (i == 5 && (reader.lastWasQuoted() || !common::IsPlainNumber(common::trimBlanks(*value))))
                error = QStringLiteral("suma nu este un numar");
            else if (i == 5 && !common::AmountInRange(common::LeadingNumber(*value)))
                error = QStringLiteral("suma este prea mare");  // 1e400 would be infinite
            else if (i == 5 && !reader.restOfLine().isEmpty())
                error = QStringLiteral("prea multe valori");
            else if (i < 5 && reader.lastWasQuoted() && common::hasQuoteOrBreak(*value))
                error = QStringLiteral("ghilimele neinchise");
            else if (i < 5 && (common::hasQuoteOrBreak(*value) || reader.lastWasCut()))
                error = QStringLiteral("ghilimele in valoare");  // refused when typed, too
            if (!error.isEmpty()) {
                result.notes.clear();
                result.errorLine = firstLine;
                // A record short of values on its line takes the next line's values in
                // their place: the fault is the values missing, not what took their place.
                result.error = shortLine ? QStringLiteral("lipsesc valori") : error;
                return result;
            }
            values[i] = *value;
        }
        Note note;
        note.dat = values[0];
        note.doc = values[1];
        note.explic = values[2];
        note.contd = values[3];
        note.contc = values[4];
        note.sume = common::LeadingNumber(values[5]);
        result.notes.append(fitNote(note));
    }
    return result;
}

}  // namespace talmer
