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

// A record whose amount has more values after it on its line. Bare digits after bare
// digits are an amount written with a decimal comma ("12,5"); anything else is a value
// too many.
QString extraValueError(const QString& amount, const QString& rest)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (whole.match(common::trimBlanks(amount)).hasMatch() && digits.match(rest).hasMatch())
        return QStringLiteral("suma are virgula zecimala");
    return QStringLiteral("prea multe valori");
}

}  // namespace

NoteLinesRead ParseNoteLines(const QString& text)
{
    NoteLinesRead result;
    common::FieldReader reader(text);
    while (!reader.atEnd()) {
        QString values[6];
        int firstLine = 0;  // the line where the record begins, named in its error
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
            QString error;
            if (i == 5 && (reader.lastWasQuoted() || !common::IsPlainNumber(common::trimBlanks(*value))))
                error = QStringLiteral("suma nu este un numar");
            else if (i == 5 && !common::AmountInRange(common::LeadingNumber(*value)))
                error = QStringLiteral("suma este prea mare");  // 1e400 would be infinite
            else if (i == 5 && !reader.restOfLine().isEmpty())
                error = extraValueError(*value, reader.restOfLine());
            else if (i < 5 && reader.lastWasQuoted() && common::hasQuoteOrBreak(*value))
                error = QStringLiteral("ghilimele neinchise");
            else if (i < 5 && (common::hasQuoteOrBreak(*value) || reader.lastWasCut()))
                error = QStringLiteral("ghilimele in valoare");  // refused when typed, too
            if (!error.isEmpty()) {
                result.notes.clear();
                result.errorLine = firstLine;
                result.error = error;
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
