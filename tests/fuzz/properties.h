// Properties of the suite's readers, checked on any input. The fuzz targets abort on a
// violation; the findings test replays saved inputs through the same checks.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzcheck {

// Each check returns an empty text when the input keeps every property of its reader,
// otherwise what is violated.
using Check = QString (*)(const QByteArray& input);

// The quoted/bare field reader over decoded file text.
QString checkFields(const QByteArray& input);
// CONTURI.MCO: a chart read whole is written back and read again unchanged.
QString checkChart(const QByteArray& input);
// DOS.MCO: the settings read, written and read again are the same.
QString checkCompany(const QByteArray& input);
// NoteLine records (.mc0 files, note templates): every accepted note is writable, its
// amount finite, in range and kept to the cent by a file, and re-written and re-read it
// is the same note.
QString checkNoteLines(const QByteArray& input);
// BalanceLine records (the archived memos) and the money texts: NumberText/LeadingNumber
// round trip, no "-0.00"; the one reader accepts only records whose accounts a record can
// carry and whose amounts are the numbers written, within the amount limit; a text of one
// record a line reads the same with records over lines; a balance re-written reads back
// rounded and otherwise the same.
QString checkBalanceLines(const QByteArray& input);
// File text decoding (UTF-8, else Windows-1250) and its UTF-8 write-back.
QString checkDecoding(const QByteArray& input);
// The update package reader and unpacking into a target folder holding links that
// point outside: nothing written outside, no accepted name with "..".
QString checkPackage(const QByteArray& input);

// BALANTA.<month> (the work-area balance files), one record a line: the same checks of
// what the one BalanceLine reader accepts as for the memos.
QString checkWorkAreaBalance(const QByteArray& input);
// cont_tot.mco imported into the totalling accounts grid: at most 449 rows, accounts and
// names fitted and trimmed, the choices the accounts.
QString checkTotallingList(const QByteArray& input);
// Footer.mco: an offset read is a 16-bit number and written back reads the same.
QString checkFooterOffset(const QByteArray& input);
// VER_CONTURI.MCO: every account read, written back as the list writes it, reads the same.
QString checkMissingList(const QByteArray& input);
// The printer font offset of DOS.MCO: a report font it adjusts keeps a finite size, or
// the offset is refused; the printed size is finite.
QString checkPrinterOffset(const QByteArray& input);
// C_salvari.txt: the folders named are trimmed, not empty, one a line.
QString checkCopyFolders(const QByteArray& input);
// BALANTAF.TMP (the account sheet's balance extract): closing balances by trimmed
// account, finite, or the extract refused.
QString checkBalanceExtract(const QByteArray& input);
// The migration's conversion of a live value the new column refuses: a converted value
// is one the column takes as it stands (a cut text a prefix of the old one, a date a
// valid YYYY-MM-DD, a number finite and in the column's range).
QString checkLiveValueConversion(const QByteArray& input);

struct Target {
    const char* name;  // also the folder of its seeds and findings
    Check check;
};
// Every target, by name.
const std::vector<Target>& targets();

// The body of a fuzz target: runs the check and aborts with its text on a violation.
int fuzzOne(Check check, const uint8_t* data, size_t size);

}  // namespace fuzzcheck
