#include "accounting/processing/processing_accounts.h"

#include "common/chart.h"
#include "common/fields.h"
#include "platform/files.h"
#include "platform/messages.h"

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

MissingAccounts::MissingAccounts(const QString& workingFolder) : folder_(workingFolder) {}

void MissingAccounts::startRun()
{
    reported_.clear();
    writeFailureShown_ = false;
    const QString path = platform::pathIn(folder_, QLatin1String(kMissingListFileName));
    if (!QFile::exists(path) || QFile::remove(path))
        return;
    bool ok = false;
    const QString text = platform::readTextFile(path, &ok);
    if (!ok)
        return;
    common::FieldReader reader(text);
    while (auto value = reader.next())
        reported_.insert(common::trimBlanks(*value));
}

void MissingAccounts::report(const QString& account15)
{
    const QString key = common::trimBlanks(account15);
    if (reported_.contains(key))
        return;
    reported_.insert(key);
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
