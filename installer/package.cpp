#include "installer/package.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/file_replacement.h"
#include "platform/text_decoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace installer {

QString packagePath(const QString& folder)
{
    return platform::pathIn(folder, QString::fromLatin1(kPackageFile));
}

PackageBytes PackageBytes::readFrom(const QString& folder, bool* ok)
{
    const QString path = packagePath(folder);
    QFile file(path);
    if (!file.exists()) {
        // A folder without a package gets an empty one, so the installer can show its
        // window there; every field then reads as past the end.
        const bool created = platform::writeFileAtomic(path, QByteArray());
        if (ok)
            *ok = created;
        return PackageBytes();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return PackageBytes();
    }
    QByteArray bytes = file.readAll();
    const bool good = file.error() == QFileDevice::NoError;
    if (ok)
        *ok = good;
    return good ? PackageBytes(std::move(bytes)) : PackageBytes();
}

QByteArray PackageBytes::field(qint64 first, qint64 length) const
{
    QByteArray out = contents(first, length);
    if (out.size() < length)
        out.append(QByteArray(length - out.size(), '\0'));
    return out;
}

QByteArray PackageBytes::contents(qint64 first, qint64 length) const
{
    if (length <= 0 || first < 1 || first > size())
        return QByteArray();
    return bytes_.mid(first - 1, std::min(length, size() - first + 1));
}

QString fieldText(const QByteArray& bytes)
{
    return platform::decodeText(bytes);
}

QString packageName(const PackageBytes& package)
{
    return fieldText(package.field(kNameFirst, kNameLength));
}

namespace {

QString instructionText(const PackageBytes& package, qint64 first, qint64 length)
{
    QByteArray bytes = package.field(first, length);
    bytes.replace('\0', QByteArray());
    return fieldText(bytes);
}

}  // namespace

QString firstInstructionText(const PackageBytes& package)
{
    return instructionText(package, kFirstTextFirst, kFirstTextLength);
}

QString secondInstructionText(const PackageBytes& package)
{
    return instructionText(package, kSecondTextFirst, kSecondTextLength);
}

QString windowCaption(const QString& packageName)
{
    // A title bar cannot show zero bytes or other control characters (a missing or short
    // package reads as zero bytes): they are left out before the blanks are trimmed.
    QString shown;
    shown.reserve(packageName.size());
    for (const QChar c : packageName) {
        if (c.category() != QChar::Other_Control)
            shown.append(c);
    }
    return QStringLiteral("UPDATE-") + common::trimBlanks(shown);
}

QString programFileName(const QString& packageName)
{
    return common::trimBlanks(packageName) + QStringLiteral(".exe");
}

qint64 byteCountOf(const QString& sizeText)
{
    QString digits;
    digits.reserve(sizeText.size());
    for (const QChar c : sizeText) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            digits.append(c);
    }
    const double value = std::floor(common::LeadingNumber(digits));
    if (!(value >= 1))
        return 0;
    // Held in 64 bits; a size beyond that cannot fit any package and is refused later.
    if (value >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(value);
}

std::vector<PackageEntry> walkFileTable(const PackageBytes& package)
{
    std::vector<PackageEntry> entries;
    qint64 contentFirst = kContentFirst;
    for (int k = 1; k <= kSlotCount; ++k) {
        PackageEntry entry;
        entry.slot = k;
        entry.name = common::trimBlanks(fieldText(package.field(slotNameFirst(k), kSlotNameLength)));
        entry.sizeText = common::trimBlanks(fieldText(package.field(slotSizeFirst(k), kSlotSizeLength)));
        entry.byteCount = byteCountOf(entry.sizeText);
        entry.contentFirst = contentFirst;
        const qint64 count = entry.byteCount;
        entries.push_back(std::move(entry));
        if (count > std::numeric_limits<qint64>::max() - contentFirst)
            break;  // contents that no package can hold: the check refuses them
        contentFirst += count;
        if (k < kSlotCount) {
            // The next slot's name is looked at only after this entry: slot 1 is always a file.
            const QString next =
                common::trimBlanks(fieldText(package.field(slotNameFirst(k + 1), kSlotNameLength)));
            if (next == QLatin1String("END"))
                break;
        }
    }
    return entries;
}

namespace {

// A name as a relative path: "\\" read as a folder separator.
QString withSeparators(const QString& name)
{
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return relative;
}

// Programs carry ".exe" in packages; here they are named without a suffix.
bool hasProgramSuffix(const QString& relative)
{
    const qsizetype leaf = relative.size() - relative.lastIndexOf(QLatin1Char('/')) - 1;
    return leaf > 4 && relative.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

}  // namespace

QString entryFileName(const QString& name)
{
    QString relative = withSeparators(name);
    if (hasProgramSuffix(relative))
        relative.chop(4);
    return relative;
}

bool isProgramEntry(const QString& name)
{
    return hasProgramSuffix(withSeparators(name));
}

QString safeEntryPath(const QString& targetFolder, const QString& name)
{
    const QString relative = entryFileName(name);
    // A control character (a zero byte, a line break ...) makes a name that no one can
    // read or type back, and that other tools split or cut.
    const bool control = std::any_of(relative.cbegin(), relative.cend(),
                                     [](QChar c) { return c.unicode() < 0x20; });
    if (relative.isEmpty() || control || relative.contains(QLatin1Char(':')) ||
        relative.startsWith(QLatin1Char('/')) || relative.endsWith(QLatin1Char('/')))
        return QString();
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    QString base = QDir::cleanPath(targetFolder);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString cleaned = QDir::cleanPath(base + relative);
    if (!cleaned.startsWith(base) || cleaned.size() <= base.size())
        return QString();
    return cleaned.mid(base.size());
}

QString entryPath(const QString& targetFolder, const QString& name)
{
    const QString relative = safeEntryPath(targetFolder, name);
    if (relative.isEmpty())
        return QString();
    // The folder that receives the file must exist and, links resolved, still lie in the
    // target folder.
    const QString target = QFileInfo(targetFolder).canonicalFilePath();
    const QFileInfo wanted(QDir(targetFolder).filePath(relative));
    const QString folder = wanted.absolutePath();
    const QString parent = QFileInfo(folder).canonicalFilePath();
    if (target.isEmpty() || parent.isEmpty())
        return QString();
    if (parent != target && !parent.startsWith(target.endsWith(u'/') ? target : target + u'/'))
        return QString();
    // A folder on the way that is a link would make the file one of another folder, even
    // one inside this one: the recovery of a cut-short unpacking never goes through links.
    if (!platform::noLinkOnTheWay(targetFolder, relative))
        return QString();
    // A file already there under another case of the name is the one replaced.
    const QString path = platform::pathIn(folder, wanted.fileName());
    // An existing link in the entry's own place would write through it elsewhere.
    if (QFileInfo(path).isSymLink())
        return QString();
    return path;
}

PackageCheck checkPackage(const PackageBytes& package, const QString& targetFolder)
{
    PackageCheck check;
    if (package.size() < kHeaderLength) {
        check.fault = PackageFault::Truncated;
        return check;
    }
    check.entries = walkFileTable(package);
    for (const PackageEntry& entry : check.entries) {
        if (entry.byteCount > package.size() - entry.contentFirst + 1) {
            check.fault = PackageFault::Truncated;
            check.entryName = entry.name;
            return check;
        }
        if (entry.name.isEmpty())
            continue;
        // The unpacking's own list is no file a package may carry: written over, the
        // recovery after a kill would read the package's file as the list.
        if (entryPath(targetFolder, entry.name).isEmpty() ||
            safeEntryPath(targetFolder, entry.name)
                    .compare(QString::fromLatin1(common::kInstallListFile), Qt::CaseInsensitive) == 0) {
            check.fault = PackageFault::UnsafeName;
            check.entryName = entry.name;
            return check;
        }
    }
    return check;
}

QString targetFolderPath(const QString& text, const QString& workingFolder)
{
    QString folder = common::trimBlanks(text);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty())
        return QString();
    // A relative folder is taken from the folder the installer works in.
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(folder));
}

QString progressLine(qint64 number, const QString& sizeText)
{
    // A number printed with room for its sign before it and a blank after it.
    return QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ') +
           QStringLiteral(" din ") + sizeText;
}

UnpackResult unpackPackage(const PackageBytes& package, const QString& targetFolder,
                           const ProgressSink& progress)
{
    UnpackResult result;
    const PackageCheck check = checkPackage(package, targetFolder);
    if (!check.ok()) {
        result.fault = check.fault;
        result.entryName = check.entryName;
        return result;
    }
    auto show = [&](const QString& line) {
        if (progress)
            progress(line);
    };
    // Every file is prepared first and the whole set replaced together, so the folder
    // never holds a part of the new version beside the rest of the old one.
    std::vector<platform::FileReplacement> files;
    std::vector<const PackageEntry*> written;
    for (const PackageEntry& entry : check.entries) {
        // The progress follows the package position: a line at every multiple of 1000.
        const qint64 last = entry.contentFirst + entry.byteCount - 1;
        for (qint64 p = (entry.contentFirst + 999) / 1000 * 1000; p <= last; p += 1000)
            show(progressLine(p - entry.contentFirst + 1, entry.sizeText));
        if (!entry.name.isEmpty()) {
            const QString path = entryPath(targetFolder, entry.name);
            if (path.isEmpty()) {
                result.writeFailed = true;
                result.entryName = entry.name;
                return result;
            }
            files.push_back({path, package.contents(entry.contentFirst, entry.byteCount),
                             isProgramEntry(entry.name)});
            written.push_back(&entry);
        }
        show(progressLine(entry.byteCount, entry.sizeText));
    }
    const QString list = platform::pathIn(targetFolder, QString::fromLatin1(common::kInstallListFile));
    const platform::ReplacementOutcome outcome = platform::replaceFilesTogether(files, list);
    if (!outcome.ok()) {
        result.writeFailed = outcome.stage == platform::ReplacementOutcome::Stage::Write;
        result.renameFailed = outcome.stage == platform::ReplacementOutcome::Stage::Rename;
        // No file named: the list itself could not be written, or the folder is busy with
        // another unpacking, or one cut short there could not be finished or undone.
        result.entryName = outcome.failedIndex >= 0 ? written[outcome.failedIndex]->name
                                                    : QString::fromLatin1(common::kInstallListFile);
        const QString base = QDir(targetFolder).absolutePath() + QLatin1Char('/');
        auto relative = [&](const QString& path) {
            return path.startsWith(base) ? path.mid(base.size()) : path;
        };
        for (const QString& path : outcome.notRestored)
            result.notRestored.append(relative(path));
        for (const QString& path : outcome.keptCopies)
            result.keptCopies.append(relative(path));
        return result;
    }
    result.filesWritten = int(files.size());
    show(QStringLiteral("FINISH"));
    result.ok = true;
    return result;
}

QString unpackFailureText(const UnpackResult& result)
{
    const QString stopped = QStringLiteral(" Actualizarea a fost oprita.");
    const QString nothingWritten = QStringLiteral(" Nu s-a scris niciun fisier.");
    if (result.writeFailed)
        return QStringLiteral("Fisierul ") + result.entryName +
               QStringLiteral(" nu a putut fi scris in locatia selectata.") + stopped + nothingWritten;
    if (result.renameFailed) {
        QString text = QStringLiteral("Fisierul ") + result.entryName +
                       QStringLiteral(" nu a putut fi inlocuit in locatia selectata.") + stopped;
        if (result.notRestored.isEmpty())
            return text + nothingWritten;
        text += QStringLiteral(" Fisierele urmatoare nu au putut fi readuse la forma veche: ") +
                result.notRestored.join(QStringLiteral(", ")) + QLatin1Char('.');
        if (!result.keptCopies.isEmpty())
            text += QStringLiteral(" Forma lor veche a ramas in: ") +
                    result.keptCopies.join(QStringLiteral(", ")) + QLatin1Char('.');
        return text;
    }
    if (result.fault == PackageFault::UnsafeName)
        return QStringLiteral("Fisierul ") + result.entryName +
               QStringLiteral(" din pachet nu poate fi scris in locatia selectata. Nu s-a scris niciun fisier.");
    return QStringLiteral("Pachetul UPDATE.MCO este incomplet. Nu s-a scris niciun fisier.");
}

}  // namespace installer
