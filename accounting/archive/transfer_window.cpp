/*
 * Holds the shared frame of the journal and balance transfer windows and the two windows built on
 * it. The base constructor lays out the source and target month boxes, the archive year and tick,
 * and OK and CLOSE. It keeps the two transfer callables it is given. runTransfer reads both boxes
 * again and refuses bad input with the window's failure text. Otherwise it runs the month-to-month
 * callable or the archive callable inside withBook and reports done or failure. TRANSFER_J and
 * TRANSFER_B differ only in caption, failure text, callables and tab order.
 */
#include "accounting/archive/transfer_window.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/archive/transfers.h"
#include "accounting/archive/window_parts.h"
#include "common/fields.h"
#include "platform/access.h"
#include "platform/db.h"
#include "platform/triggers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace talmer {

namespace {
using namespace archiveui;

// Shown at the top of every window built on this frame.
const QString kBanner = QStringLiteral(
    "SELECTATI LUNILE DE TRANSFER SI APASATI OK. ATENTIE - OPERATIUNEA SE EXECUTA "
    "NECONDITIONAT SI IREVERSIBIL.");
}  // namespace

// fromMonth and fromArchive are moved in and kept; runTransfer calls one of them on each accepted
// OK.
MonthTransferWindow::MonthTransferWindow(const QString& workingFolder, const QString& caption,
                                         const QString& failureText, FromMonth fromMonth,
                                         FromArchive fromArchive, QWidget* parent)
    : QWidget(parent),
      folder_(workingFolder),
      failureText_(failureText),
      fromMonth_(std::move(fromMonth)),
      fromArchive_(std::move(fromArchive))
{
    setWindowTitle(caption);
    setFixedSize(px(6900), px(4500));

    banner(this, "Label1", kBanner, 120, 120, 6660, 900);
    QLabel* label7 =
        label(this, "Label7", QStringLiteral("LUNA DIN CARE SE TRANSFERA"), 120, 1200, 3240, 285);
    label7->setAlignment(Qt::AlignCenter);
    combo1_ = monthBox(this, "Combo1", 240, 1560, 3000);
    platform::setLabelFor(label7, combo1_);
    QLabel* label2 =
        label(this, "Label2", QStringLiteral("LUNA IN CARE SE TRANSFERA"), 3540, 1200, 3240, 285);
    label2->setAlignment(Qt::AlignCenter);
    combo2_ = monthBox(this, "Combo2", 3660, 1560, 3000);
    platform::setLabelFor(label2, combo2_);

    QLabel* label3 = label(this, "Label3", QStringLiteral("Arhiva din anul."), 240, 2160, 3000, 285);
    label3->setAlignment(Qt::AlignCenter);
    // Current year by default; only the archive path uses it, but YearAccepted checks it on every
    // run.
    text1_ = textBox(this, "Text1", currentYear(), 960, 2460, 1560);
    text1_->setToolTip(
        QStringLiteral("Aici se inscrie anul in cazul in care se vrea un transfer din arhiva."));
    platform::setLabelFor(label3, text1_);
    check1_ = checkBox(this, "Check1", QStringLiteral("Transfer din arhiva"), 3900, 2460, 2760);
    check1_->setToolTip(QStringLiteral("Daca se doreste transferul din arhiva bifati aici."));

    command1_ = button(this, "Command1", QStringLiteral("OK"), 720, 3480, 2160);
    command1_->setToolTip(QStringLiteral("Click pe acest buton si transferul incepe."));
    command2_ = button(this, "Command2", QStringLiteral("CLOSE"), 4020, 3480, 2160);

    connect(command1_, &QPushButton::clicked, this, [this] { runTransfer(); });
    connect(command2_, &QPushButton::clicked, this, [this] { close(); });
    // Focus loss stores the chosen month; runTransfer reads both boxes again before using them.
    platform::onFocusLost(combo1_, [this] { acceptMonth(combo1_, source_); });
    platform::onFocusLost(combo2_, [this] { acceptMonth(combo2_, target_); });

    combo1_->setFocus();
}

void MonthTransferWindow::runTransfer()
{
    // The transfer acts on the months the boxes show now: a click that comes before a
    // box's focus-loss handler has run must not use the month chosen earlier.
    source_ = common::findMonth(combo1_->currentText());
    target_ = common::findMonth(combo2_->currentText());
    const QString yearText = YearText(text1_->text());
    const bool fromArchive = check1_->isChecked();
    // A bad year, a none text in either box, or a box text that findMonth does not know refuses
    // the run before the book is opened.
    bool refused = !YearAccepted(text1_->text()) || IsNoneText(combo1_->currentText()) ||
                   IsNoneText(combo2_->currentText()) || !source_ || !target_;
    // The same month on both sides would empty the source before copying it: refused
    // whether the box texts or the choices behind them are equal.
    if (!refused && !fromArchive)
        refused = common::trimBlanks(combo1_->currentText()) ==
                      common::trimBlanks(combo2_->currentText()) ||
                  source_->number == target_->number;
    // The same-month test is skipped on the archive path, where the rows come from the archive and
    // the target may be the source month itself.
    if (refused) {
        showAttention(failureText_);
        return;
    }
    bool done = false;
    // withBook hands the opened book to the lambda, which sets done by reference; when withBook
    // returns false, runTransfer ends without a message of its own.
    if (!withBook(folder_, [&](platform::Database& db) {
            // The archive callable gets the source month's code as Latin-1 text plus the year
            // text, not the month itself.
            done = fromArchive
                       ? fromArchive_(db, QString::fromLatin1(source_->code), yearText, *target_)
                       : fromMonth_(db, *source_, *target_);
        }))
        return;
    // Every false from a callable shows the window's own failure text.
    showAttention(done ? kDone : failureText_);
}

TRANSFER_J::TRANSFER_J(const QString& workingFolder, QWidget* parent)
    : MonthTransferWindow(workingFolder, QStringLiteral("TRANSFER JURNAL "),
                          QStringLiteral("DATE INCOMPLETE (nu exista arhiva, nu exista selectie, nu "
                                         "exista date in luna selectata, se incearca transferul in "
                                         "aceeasi luna, etc.) - OPERATIUNE ESUATA"),
                          TransferJournalFromMonth, TransferJournalFromArchive, parent)
{
    // Journal tab order: both months, then year and tick, then the buttons.
    setTabOrder(combo1_, combo2_);
    setTabOrder(combo2_, text1_);
    setTabOrder(text1_, check1_);
    setTabOrder(check1_, command1_);
    setTabOrder(command1_, command2_);
    platform::applyAccessibility(this);
}

TRANSFER_B::TRANSFER_B(const QString& workingFolder, QWidget* parent)
    : MonthTransferWindow(workingFolder, QStringLiteral("TRANSFER BALANTA"),
                          QStringLiteral("DATE INCOMPLETE (nu exista arhiva,nu exista selectie, nu "
                                         "exista date in luna selectata, se incearca transferul in "
                                         "aceeasi luna, etc.) - OPERATIUNE ESUATA"),
                          TransferBalanceFromMonth,
                          [](platform::Database& db, const QString& monthCode,
                             const QString& yearText, const common::Month& target) {
                              // NotFound and Unreadable both become false, so both show the
                              // failure text.
                              return TransferBalanceFromArchive(db, monthCode, yearText, target) ==
                                     ArchiveTransferResult::Done;
                          },
                          parent)
{
    // In the balance window the buttons come before the year and tick in tab order.
    setTabOrder(combo1_, combo2_);
    setTabOrder(combo2_, command1_);
    setTabOrder(command1_, command2_);
    setTabOrder(command2_, text1_);
    setTabOrder(text1_, check1_);
    platform::applyAccessibility(this);
}

}  // namespace talmer
