/*
 * Handles the two buttons of the debt-check frame. A check first clears the shared flag and
 * refuses unless the window state shows a passed test with no update owed. It then runs
 * VerifyDebts, writes the report to TIPAR.TXT, loads it into Text2 and sends large reports to the
 * viewer; the flag becomes 1 once documents were listed. A correction runs only while the flag is
 * 1 and clears it after CorrectDebts succeeds, so each correction needs a fresh check. Exceptions
 * are caught and shown as a message box, so they never leave the handlers.
 */
#include "updater/debtcheck/debt_check_window.h"

#include "common/database_failure.h"
#include "common/printfile.h"
#include "common/viewer.h"
#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/text_decoding.h"
#include "updater/accounting/update_state.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace updater {

namespace {

const QString kFailed = QStringLiteral("OPERATIUNE ESUATA");

void inform(const QString& text, const DebtCheckConfig& config)
{
    platform::showMessage(text, config.title, platform::MessageIcon::Information,
                          platform::MessageButtons::Ok);
}

}  // namespace

void RunVerifyDebts(QWidget* window, const DebtCheckConfig& config, const QString& workingFolder,
                    const UpdaterState& state, int& mismatchFound)
{
    mismatchFound = 0;
    // An unset updateNeeded counts as 0, and testDone must be exactly 1; for example, testDone 0
    // or updateNeeded 1 both refuse.
    if (state.updateNeeded.value_or(0) != 0 || state.testDone != 1) {
        inform(QString::fromLatin1(kVerifyRefused), config);
        return;
    }
    // Text2 may be missing; the check still runs and the report is still written, it is just not
    // shown.
    auto* text2 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    try {
        const QVector<ScratchRow> rows = VerifyDebts(workingFolder, config);
        if (rows.isEmpty()) {
            if (text2)
                text2->setPlainText(QString::fromLatin1(kNothingFound));
            return;
        }
        // The flag is set before the report is written, because the listed documents are already
        // in RAPOARTE and a correction can use them even if the file cannot be written.
        mismatchFound = 1;
        const QString path = workingFolder + u'/' + QLatin1String(common::kPrintFileName);
        if (!platform::writeTextAtomic(path, DebtReportText(config, rows))) {
            // The documents are in RAPOARTE; only the report could not be written.
            inform(kFailed, config);
            return;
        }
        bool loaded = false;
        // The box shows the report read back from TIPAR.TXT, not the generated string.
        const QString text = platform::readTextFile(path, &loaded);
        if (text2) {
            text2->setFocus();
            text2->setPlainText(text);
        }
        // If the file is larger than kTextReportLimit bytes or could not be read back, a notice is
        // shown and the working folder is opened in the viewer.
        if (!loaded || QFileInfo(path).size() > common::kTextReportLimit) {
            platform::showMessage(QString::fromLatin1(kLargeReport), platform::kAttentionTitle,
                                  platform::MessageIcon::None, platform::MessageButtons::Ok);
            common::ShowViewer(workingFolder);
        }
    } catch (const std::exception& e) {
        // A database another program holds is in use, not broken: the next press reads again.
        inform(common::DatabaseFailureText(e, kFailed), config);
    }
}

void RunCorrectDebts(const DebtCheckConfig& config, const QString& workingFolder,
                     int& mismatchFound)
{
    if (mismatchFound != 1) {
        inform(QString::fromLatin1(kCorrectRefused), config);
        return;
    }
    try {
        CorrectDebts(workingFolder, config);
    } catch (const std::exception& e) {
        // Nothing was changed; the correction can be tried again, once another program
        // holding the database lets it go.
        inform(common::DatabaseFailureText(e, kFailed), config);
        return;
    }
    inform(QString::fromLatin1(kCorrectDone), config);
    // The flag is cleared only on success; after a failure it stays 1, so the correction can be
    // tried again without a new check.
    mismatchFound = 0;
}

void ConnectDebtCheck(QWidget* window, const DebtCheckConfig& config, const QString& workingFolder,
                      const UpdaterState& state, int& mismatchFound)
{
    // The lambdas keep a pointer to the config and a copy of the folder, so the config must
    // outlive the window, as must `state` and `mismatchFound`, which are captured by reference.
    const DebtCheckConfig* cfg = &config;
    const QString folder = workingFolder;
    if (auto* verify = window->findChild<QPushButton*>(QStringLiteral("Command4")))
        QObject::connect(verify, &QPushButton::clicked, window, [=, &state, &mismatchFound] {
            RunVerifyDebts(window, *cfg, folder, state, mismatchFound);
        });
    if (auto* correct = window->findChild<QPushButton*>(QStringLiteral("Command5")))
        QObject::connect(correct, &QPushButton::clicked, window, [=, &mismatchFound] {
            RunCorrectDebts(*cfg, folder, mismatchFound);
        });
}

}  // namespace updater
