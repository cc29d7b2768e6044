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

// Appends one line to a text file through an atomic rewrite, so a failure leaves the old
// file whole. A last record without its line break gets one first, so that the new line
// never runs into it.
bool appendLine(const QString& path, const QByteArray& line)
{
    QByteArray bytes;
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
        file.close();
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += "\r\n";
    }
    bytes += line;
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

QByteArray UnknownAccountChartLine(const QString& account15)
{
    return platform::encodeText(QLatin1Char('"') + account15 + QStringLiteral("\",\"") +
                                QLatin1String(kUnknownAccountName) + QStringLiteral("\"\r\n"));
}

QByteArray MissingListLine(const QString& account15)
{
    return platform::encodeText(QLatin1Char('"') + account15 + QStringLiteral("\"\r\n"));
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
    writeFailureShown_ = false;
    met_ = false;
    const QString path = platform::pathIn(folder_, QLatin1String(kMissingListFileName));
    if (!QFile::exists(path) || QFile::remove(path))
        return;
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    if (!ok)
        return;
    reported_ = ReadMissingList(text);
}

void MissingAccounts::report(const QString& account15)
{
    met_ = true;
    const QString key = common::trimBlanks(account15);
    if (reported_.contains(key))
        return;
    reported_.insert(key);
    if (!FitsChartRecord(account15)) {
        // Written into the chart it would break the file: it is refused instead.
        platform::showMessage(UnreadableAccountMessage(account15), QStringLiteral("VERIFICARE"),
                              platform::MessageIcon::Critical);
        return;
    }
    platform::showMessage(UnknownAccountMessage(account15), QStringLiteral("VERIFICARE"));
    const bool chartOk = appendLine(platform::pathIn(folder_, QLatin1String(common::kChartFileName)),
                                    UnknownAccountChartLine(account15));
    const bool listOk = appendLine(platform::pathIn(folder_, QLatin1String(kMissingListFileName)),
                                   MissingListLine(account15));
    if ((!chartOk || !listOk) && !writeFailureShown_) {
        // Shown once per run: the account could not be written into the chart.
        writeFailureShown_ = true;
        platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), QStringLiteral("WARNING"),
                              platform::MessageIcon::Critical);
    }
}

}  // namespace talmer
