// The update package UPDATE.MCO: fixed byte positions (counted from 1), no signature.
//
//   1-30       package name (the program that the package updates, without extension)
//   31-700     first instruction text (CR LF line breaks, padded with blanks or zeros)
//   701-2100   second instruction text
//   2101-3000  file table: nine slots of 100 bytes, a 30-byte name and a 70-byte size
//   3001-      the carried files' contents, back to back in table order
//
// A slot name of exactly "END" (blanks around it allowed) after the last file ends the
// table; slot 1 always describes a file. The installer only reads the package.
#pragma once

#include "common/installation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace installer {

inline constexpr qint64 kNameFirst = 1;
inline constexpr qint64 kNameLength = 30;
inline constexpr qint64 kFirstTextFirst = 31;
inline constexpr qint64 kFirstTextLength = 670;
inline constexpr qint64 kSecondTextFirst = 701;
inline constexpr qint64 kSecondTextLength = 1400;
inline constexpr qint64 kTableFirst = 2101;
inline constexpr qint64 kSlotLength = 100;
inline constexpr qint64 kSlotNameLength = 30;
inline constexpr qint64 kSlotSizeLength = 70;
inline constexpr int kSlotCount = 9;
inline constexpr qint64 kHeaderLength = 3000;
inline constexpr qint64 kContentFirst = 3001;

// The package's file name in a folder.
inline constexpr const char* kPackageFile = "UPDATE.MCO";

// Position of the name field of slot k (1..9); its size field follows 30 bytes later.
constexpr qint64 slotNameFirst(int k) { return 2001 + 100 * qint64(k); }
constexpr qint64 slotSizeFirst(int k) { return slotNameFirst(k) + kSlotNameLength; }

// The package file of `folder` (its name matched without regard to case).
QString packagePath(const QString& folder);

// The package read by byte position: a read past its end yields a zero byte.
class PackageBytes {
public:
    PackageBytes() = default;
    explicit PackageBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // Reads the package of `folder`; when the folder has none, an empty package file is
    // created there first. `ok` false when the package can neither be read nor created.
    static PackageBytes readFrom(const QString& folder, bool* ok = nullptr);

    qint64 size() const { return bytes_.size(); }
    // Bytes first..first+length-1 (positions from 1), zero bytes past the end.
    QByteArray field(qint64 first, qint64 length) const;
    // Bytes first..first+length-1 as they lie in the package (no padding past the end).
    QByteArray contents(qint64 first, qint64 length) const;

private:
    QByteArray bytes_;
};

// A field's bytes as text: one character a byte for code-page texts, UTF-8 where valid.
QString fieldText(const QByteArray& bytes);

// The package name: bytes 1-30, blanks and zero bytes kept.
QString packageName(const PackageBytes& package);
// An instruction text: its area's bytes in order with every zero byte left out.
QString firstInstructionText(const PackageBytes& package);
QString secondInstructionText(const PackageBytes& package);

// "UPDATE-" followed by the trimmed package name, its control characters (zero bytes
// among them) left out.
QString windowCaption(const QString& packageName);
// The program file that the search looks for: the trimmed package name and ".exe".
QString programFileName(const QString& packageName);

// The byte count of a trimmed size text: blanks, tabs and line feeds skipped, the leading
// number taken ("2,048" -> 2, "10.7" -> 10), rounded down; 0 below 1 or when none.
qint64 byteCountOf(const QString& sizeText);

// One entry of the file table.
struct PackageEntry {
    int slot = 0;
    QString name;       // trimmed
    QString sizeText;   // trimmed, shown as the total of the progress
    qint64 byteCount = 0;
    qint64 contentFirst = 0;  // package position of its first content byte
};

// The file table walked in order: slot 1 always, then each next slot until a name that
// trims to exactly "END", at most nine entries. Contents positions run from 3001.
std::vector<PackageEntry> walkFileTable(const PackageBytes& package);

// Why a package cannot be unpacked into a folder.
enum class PackageFault {
    None,
    Truncated,       // shorter than its header, or an entry's contents run past its end
    UnsafeName,      // an entry name that would leave the target folder, or that names
                     // the unpacking's own list (common::kInstallListFile)
};

struct PackageCheck {
    PackageFault fault = PackageFault::None;
    QString entryName;  // the refused entry, when there is one
    std::vector<PackageEntry> entries;
    bool ok() const { return fault == PackageFault::None; }
};

// The name an entry is written under on this platform: "\" read as a folder separator,
// a ".exe" suffix dropped (programs here carry none).
QString entryFileName(const QString& name);
// Whether an entry is a program: a ".exe" entry, written without its suffix and made
// executable.
bool isProgramEntry(const QString& name);

// The entry name as a relative path inside the target folder (see entryFileName);
// empty when the name is absolute, carries a drive letter, a ".." part, a
// control character (below 0x20: a zero byte, a line break), or its cleaned path does
// not lie inside the folder.
QString safeEntryPath(const QString& targetFolder, const QString& name);

// The file an entry is written to: its relative path in the target folder, the last part
// matched without regard to case against a file already there. Empty when the name is
// refused, its folder does not exist, is reached through a link or, links resolved, lies
// outside the target folder, or the place holds a link.
QString entryPath(const QString& targetFolder, const QString& name);

// Checks the whole package against the target folder before anything is written.
// An entry with an empty name carries nothing to write: it is passed over.
PackageCheck checkPackage(const PackageBytes& package, const QString& targetFolder);

// The target folder as typed: blanks trimmed, "\" read as "/", a relative folder taken
// from `workingFolder`; empty stays empty.
QString targetFolderPath(const QString& text, const QString& workingFolder);

// The progress line of the unpacking: " n  din size".
QString progressLine(qint64 number, const QString& sizeText);

// Progress of an unpacking: each line shown in its turn.
using ProgressSink = std::function<void(const QString& line)>;

struct UnpackResult {
    bool ok = false;
    PackageFault fault = PackageFault::None;
    QString entryName;     // the refused entry, or the file that could not be written
    bool writeFailed = false;   // a file could not be written: nothing was changed
    bool renameFailed = false;  // a file could not be put in place: the others put back
    QStringList notRestored;    // files of the folder (relative) that could not be put back
    QStringList keptCopies;     // where their old contents were kept
    int filesWritten = 0;
};

// Writes every entry of the package into `targetFolder` (which must exist), whole or not
// at all: every entry goes to a temporary file first, and only when all are written are
// they renamed into place. Nothing is written when the check refuses the package; a
// failed write leaves the folder as it was; a failed rename puts back the files already
// replaced and names those that could not be. Progress lines come at every package position
// that is a multiple of 1000 (the output position of the byte copied from there), one
// closing line after each entry (its byte count) and "FINISH" at the end.
UnpackResult unpackPackage(const PackageBytes& package, const QString& targetFolder,
                           const ProgressSink& progress = {});

// The message of an unpacking that did not succeed: which file stopped it and what was
// left as it was.
QString unpackFailureText(const UnpackResult& result);

}  // namespace installer
