// The print file TIPAR.TXT and its column-stop writer, and the company head of pages.
#pragma once

#include <QString>
#include <QByteArray>
#include <QStringList>

#include "platform/atomic_file.h"

namespace common {

inline constexpr const char* kPrintFileName = "TIPAR.TXT";
inline constexpr const char* kHtmlFileName = "TIPAR.HTM";

// Composes a text page from items and column stops. Columns count from 1.
// tab(n) writes blanks up to column n; when the position is already past column n
// the line is ended (CR LF) and the next line starts with n - 1 blanks.
class PrintFileWriter {
public:
    PrintFileWriter& item(const QString& text);  // text as is
    PrintFileWriter& money(double amount);       // FormatMoney, left-aligned
    PrintFileWriter& tab(int column);
    PrintFileWriter& endLine();                  // CR LF
    PrintFileWriter& line(const QString& text);  // item + endLine
    int column() const { return col_; }          // column where the next item starts
    const QString& text() const { return text_; }
    // The text written so far in UTF-8, cleared from the writer (which keeps its room for
    // the next piece): a long page goes out piece by piece (the column carries on).
    QByteArray takeUtf8();
    // The same as text.
    QString takeText();
    // Writes the text to `workingFolder/TIPAR.TXT` atomically; false on failure.
    bool save(const QString& workingFolder) const;

private:
    QString text_;
    int col_ = 1;
};

// A page written into its file as it is composed, never held whole: what the writer holds
// goes out at `flush`, called at the end of a line, and the file replaces the earlier one
// at `commit` (atomically, as PrintFileWriter::save). With `withoutBlankLines`, each line
// holding nothing but blanks is left out as it goes out.
class PrintFileOutput {
public:
    explicit PrintFileOutput(const QString& path, bool withoutBlankLines = false);
    PrintFileWriter& writer() { return writer_; }
    void flush();
    bool commit();  // false when any write failed

private:
    platform::AtomicFileWriter file_;
    PrintFileWriter writer_;
    bool withoutBlankLines_;
};

// The lines of `text` that hold more than blanks (spaces), each ended by CR LF; lines end
// at CR LF, LF or CR.
QString WithoutBlankLines(const QString& text);

// "SOCIETATEA COMERCIALA:<name>" and "ADRESA:<address>".
QStringList CompanyHeaderLines();
// "<P align=left>SOCIETATEA COMERCIALA: name<addressLabel>address</P>", values escaped.
QString CompanyHeaderHtml(const QString& addressLabel);

// HTML escape of a text from a file, the database or the user.
QString htmlEscape(const QString& text);

}  // namespace common
