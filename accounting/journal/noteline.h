// NoteLine: the text record of one accounting note, as the note templates and the
// external note files (".mc0") hold it: DAT, DOC, EXPLIC, CONTD, CONTC in double quotes
// (DAT and DOC padded to 10, EXPLIC to 40, CONTC to 15, CONTD whole), SUME bare, CR LF.
#pragma once

#include <QString>
#include <QVector>

namespace talmer {

// One accounting note as the journal passes it around.
struct Note {
    QString dat;
    QString doc;
    QString explic;
    QString contd;
    QString contc;
    double sume = 0;

    bool operator==(const Note&) const = default;
};

inline constexpr int kDatWidth = 10;
inline constexpr int kDocWidth = 10;
inline constexpr int kExplicWidth = 40;
inline constexpr int kContcWidth = 15;

// The note with DAT, DOC, EXPLIC and CONTC cut or blank-padded to their record widths;
// CONTD and SUME as they are.
Note fitNote(const Note& note);

// One NoteLine (CR LF included) of a note; the text values are fitted first.
QString NoteLineText(const Note& note);

// True when a text value of the note holds a double quote or a line break, which a
// NoteLine cannot carry.
bool noteHasUnwritableValue(const Note& note);

// The result of reading NoteLine records: every note, or the first malformed record.
struct NoteLinesRead {
    QVector<Note> notes;
    int errorLine = 0;  // 1-based line where the malformed record begins; 0 when all read
    QString error;      // what is wrong with it
    bool ok() const { return errorLine == 0; }
};

// Reads NoteLine records six values at a time (a line end separates values as a comma
// does). DAT, DOC, EXPLIC and CONTC come back fitted to their widths, CONTD as read.
// A record is malformed when values are missing at the end of the text, when a text value
// holds a double quote (which a NoteLine cannot carry), or when its amount is not a plain
// number or not a finite one under common::kAmountLimit; then no note is returned.
NoteLinesRead ParseNoteLines(const QString& text);

}  // namespace talmer
