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
// amount finite and in range, and re-written and re-read it is the same note.
QString checkNoteLines(const QByteArray& input);
// BalanceLine records and the money texts: NumberText/LeadingNumber round trip, no
// "-0.00", a balance re-written reads back rounded and otherwise the same.
QString checkBalanceLines(const QByteArray& input);
// File text decoding (UTF-8, else Windows-1250) and its UTF-8 write-back.
QString checkDecoding(const QByteArray& input);
// The update package reader and unpacking into a target folder holding links that
// point outside: nothing written outside, no accepted name with "..".
QString checkPackage(const QByteArray& input);

struct Target {
    const char* name;  // also the folder of its seeds and findings
    Check check;
};
// Every target, by name.
const std::vector<Target>& targets();

// The body of a fuzz target: runs the check and aborts with its text on a violation.
int fuzzOne(Check check, const uint8_t* data, size_t size);

}  // namespace fuzzcheck
