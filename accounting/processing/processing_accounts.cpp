#include "accounting/processing/processing_accounts.h"

#include "common/chart.h"
#include "common/fields.h"
#include "common/stored_amount.h"
#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/text_decoding.h"

#include <QFile>

namespace talmer {

namespace {

// The chart and the missing list are text files of one encoding each: UTF-8, or
// Windows-1250 for a file that is no UTF-8 (platform::readTextFile reads them so). A line
// appended to one is written in the file's own encoding, so that the file stays one
// encoding and every reader reads back the account that was written.
struct TextFile {
    QByteArray bytes;      // the file as it stands (empty when it is not there)
    bool utf8 = true;      // read as UTF-8 (an empty or missing file is)
};

std::optional<TextFile> readTextFileBytes(const QString& path)
{
    TextFile file;
    QFile f(path);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        file.bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return std::nullopt;
        file.utf8 = platform::storedUtf8Text(file.bytes).has_value();
    }
    return file;
}

// `text` in the encoding of `file`; nullopt when that encoding cannot hold it.
std::optional<QByteArray> encodedFor(const TextFile& file, const QString& text, char32_t* lacking)
{
    if (file.utf8)
        return platform::encodeText(text);
    return platform::encodeWindows1250(text, lacking);
}

// Appends `lines` to a text file in its own encoding through an atomic rewrite, so a failure
// leaves the old file whole. The file is read as it stands at the write (messages were shown
// since the run looked at it). A last record without its line break gets one first, so that
// the new lines never run into it. False when the file cannot be read or written, or its
// encoding cannot hold a line.
bool appendLines(const QString& path, const QStringList& lines)
{
    std::optional<TextFile> file = readTextFileBytes(path);
    if (!file)
        return false;
    QByteArray bytes = std::move(file->bytes);
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    for (const QString& line : lines) {
        const std::optional<QByteArray> encoded = encodedFor(*file, line, nullptr);
        if (!encoded)
            return false;
        bytes += *encoded;
    }
    return platform::writeFileAtomic(path, bytes);
}

}  // namespace

std::optional<QString> CarriedAccount(platform::StorageClass storage, QByteArrayView bytes)
{
    switch (storage) {
    case platform::StorageClass::Integer:
    case platform::StorageClass::Real:
        return QString::fromLatin1(bytes);
    case platform::StorageClass::Text:
        // Decoded as it stands: a byte order mark at the start is a character of the
        // account, not a mark to drop.
        return platform::storedUtf8Text(bytes);
    case platform::StorageClass::Null:
    case platform::StorageClass::Blob:
        break;
    }
    return std::nullopt;
}

QString RefusedAccountFigure(platform::StorageClass storage, QByteArrayView bytes)
{
    platform::StoredValue value;
    value.storage = storage;
    value.bytes = bytes.toByteArray();
    return common::StoredValueFigure(value);
}

QString UnknownAccountChartLine(const QString& account15)
{
    return QLatin1Char('"') + account15 + QStringLiteral("\",\"") +
           QLatin1String(kUnknownAccountName) + QStringLiteral("\"\r\n");
}

QString MissingListLine(const QString& account15)
{
    return QLatin1Char('"') + account15 + QStringLiteral("\"\r\n");
}

QString UnknownAccountMessage(const QString& account15)
{
    return QStringLiteral("NU CUNOSC DENUMIREA CONTULUI:") + account15 +
           QStringLiteral(
               ". Acest a fost inscris in PLANUL DE CONTURI sub denumirea de CONT NECUNOSCUT "
               "(se gaseste pe ultimele pozitii NU ORDONAT).Eventual notati acest cont/conturi"
               "(nu este obigatoriu) si intrati in sectiunea PLAN CONTURI, REDENUMITI, IESITI CU "
               "SALVARE dupa  care OBLIGATORIU reluati procedura.");
}

QString UnreadableAccountMessage(const QString& account15)
{
    // The characters that break the record are shown as "?", so the message stays readable.
    QString shown = account15;
    for (QChar& c : shown)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            c = u'?';
    return QStringLiteral("CONTUL ") + shown +
           QStringLiteral(" NU POATE FI CITIT (contine ghilimele sau sfarsit de rand) si nu a "
                          "fost inscris in PLANUL DE CONTURI. Corectati jurnalul si OBLIGATORIU "
                          "reluati procedura.");
}

QString ChartEncodingRefusedMessage(const QString& account15, char32_t lacking)
{
    return QStringLiteral("CONTUL ") + account15 +
           QStringLiteral(" NU POATE FI INSCRIS IN PLANUL DE CONTURI: fisierul de conturi este scris "
                          "in codul Windows-1250, care nu are caracterul U+%1 al contului. PLANUL DE "
                          "CONTURI nu a fost modificat si balanta nu a fost prelucrata. Corectati "
                          "contul si OBLIGATORIU reluati procedura.")
               .arg(QString::number(uint(lacking), 16).toUpper().rightJustified(4, u'0'));
}

bool FitsChartRecord(const QString& account)
{
    return !common::hasQuoteOrBreak(account) && !account.contains(QChar(0));
}

QSet<QString> ReadMissingList(const QString& text)
{
    QSet<QString> accounts;
    common::FieldReader reader(text);
    while (auto value = reader.next())
        accounts.insert(common::trimBlanks(*value));
    return accounts;
}

MissingAccounts::MissingAccounts(const QString& workingFolder) : folder_(workingFolder) {}

void MissingAccounts::startRun()
{
    reported_.clear();
    met_ = false;
}

bool MissingAccounts::record(const QStringList& accounts15)
{
    // Every account is checked against the chart's encoding before anything is written: an
    // account the chart cannot hold refuses the run with the chart and the list as they were.
    const QString chartPath = platform::pathIn(folder_, QLatin1String(common::kChartFileName));
    met_ = met_ || !accounts15.isEmpty();
    if (!accounts15.isEmpty()) {
        if (const std::optional<TextFile> chart = readTextFileBytes(chartPath)) {
            for (const QString& account15 : accounts15) {
                char32_t lacking = 0;
                if (FitsChartRecord(account15) &&
                    !encodedFor(*chart, UnknownAccountChartLine(account15), &lacking)) {
                    platform::showMessage(ChartEncodingRefusedMessage(account15, lacking),
                                          QStringLiteral("VERIFICARE"), platform::MessageIcon::Critical);
                    return false;
                }
            }
        }
    }
    // The run goes on: the list of an earlier run goes. One that cannot be deleted names
    // accounts reported already.
    const QString listPath = platform::pathIn(folder_, QLatin1String(kMissingListFileName));
    if (QFile::exists(listPath) && !QFile::remove(listPath)) {
        bool ok = false;
        const QString text = platform::readTextFile(listPath, &ok);
        if (ok)
            reported_ = ReadMissingList(text);
    }
    QStringList chartLines;
    QStringList listLines;
    for (const QString& account15 : accounts15) {
        const QString key = common::trimBlanks(account15);
        if (reported_.contains(key))
            continue;
        reported_.insert(key);
        if (!FitsChartRecord(account15)) {
            // Written into the chart it would break the file: it is refused instead.
            platform::showMessage(UnreadableAccountMessage(account15), QStringLiteral("VERIFICARE"),
                                  platform::MessageIcon::Critical);
            continue;
        }
        platform::showMessage(UnknownAccountMessage(account15), QStringLiteral("VERIFICARE"));
        chartLines.append(UnknownAccountChartLine(account15));
        listLines.append(MissingListLine(account15));
    }
    if (chartLines.isEmpty())
        return true;
    // Both files are written once, with every account of the run.
    const bool chartOk = appendLines(chartPath, chartLines);
    const bool listOk = appendLines(listPath, listLines);
    if (!chartOk || !listOk) {
        // The accounts could not be written into the chart.
        platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), QStringLiteral("WARNING"),
                              platform::MessageIcon::Critical);
    }
    return true;
}

}  // namespace talmer
