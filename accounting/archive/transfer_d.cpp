/*
 * Builds the redenomination window and runs its OK button. The constructor lays out a read-only
 * text of legislation extracts, the month box, the difference account (473 by default), the
 * archive year, the archive tick and the work-area option. It wires OK to redenominate and CLOSE
 * to close. redenominate reads the month from the box again and checks the year and the month. It
 * then runs one of three paths inside withBook: the archived balance, a reload from the work-area
 * file, or the month balance table. It ends with a done or failure message. eventFilter lets a
 * double click clear the work-area option.
 */
#include "accounting/archive/transfer_d.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/archive/redenomination.h"
#include "accounting/archive/window_parts.h"
#include "platform/access.h"
#include "platform/db.h"
#include "platform/triggers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace talmer {

namespace {
using namespace archiveui;

// Shown for every refused or failed run, including a reload that found no rows to convert and an
// archive that was missing or unreadable.
const QString kFailure = QStringLiteral(
    "DATE INCOMPLETE (nu exista arhiva, nu exista selectie, nu exista date in luna selectata, "
    "etc.) - OPERATIUNE ESUATA");
// Shown only when the reload reports NoWorkArea.
const QString kNoWorkArea =
    QStringLiteral("DATE INCOMPLETE (Nu exista balanta in luna respectiva.- OPERATIUNE ESUATA");
const QString kDifferenceTip = QStringLiteral("Contul 473 (702,528 sau 337 la institutii publice)");

// Reading matter only: nothing reads this box.
const QString kExtracts = QStringLiteral(
    "Extrase din legislatia privind denominarea\n"
    "\n"
    "Incepand cu 1 iulie 2005, 10.000 lei vechi se preschimba pentru 1 leu nou.\n"
    "\n"
    "Soldurile existente la 30 iunie 2005 se convertesc prin impartirea la 10.000 si rotunjirea "
    "la a doua zecimala: un rest de 0,0050 si peste se rotunjeste in plus la 0,01, iar unul sub "
    "0,0050 in minus la 0.\n"
    "\n"
    "Diferentele rezultate din conversie se preiau in contul 473 (la institutiile publice 702, "
    "528 sau 337).\n"
    "\n"
    "Urmeaza prevederile privind salariile, impozitele, casele de marcat si facturile.\n");
}  // namespace

TRANSFER_D::TRANSFER_D(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    setWindowTitle(QStringLiteral("TRANSFER BALANTA.. DENOMINARE"));
    setFixedSize(px(7800), px(7800));

    // Parented to the window, which owns it; it holds kExtracts and nothing else.
    auto* text3 = new QPlainTextEdit(kExtracts, this);
    text3->setObjectName(QStringLiteral("Text3"));
    text3->setReadOnly(true);
    text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text3->setGeometry(px(120), px(120), px(7560), px(3600));

    QLabel* label7 =
        label(this, "Label7", QStringLiteral("BALANTA CARE  SE DENOMINEZA"), 240, 3840, 3360, 285);
    label7->setAlignment(Qt::AlignCenter);
    combo1_ = monthBox(this, "Combo1", 420, 4200, 3000);
    platform::setLabelFor(label7, combo1_);

    QLabel* label4 = label(this, "Label4", QStringLiteral("Contul de preluare a diferentelor"), 4080,
                           3840, 3480, 285);
    label4->setAlignment(Qt::AlignCenter);
    label4->setToolTip(
        QStringLiteral("Recomandam contul 473 (702,528 sau 337 la institutii publice)"));
    // Passed to each redenomination call as typed, with its blanks.
    text2_ = textBox(this, "Text2", QStringLiteral("473"), 5040, 4200, 1560);
    QFont bold = text2_->font();
    bold.setBold(true);
    text2_->setFont(bold);
    text2_->setToolTip(kDifferenceTip);
    platform::setLabelFor(label4, text2_);

    QLabel* label3 = label(this, "Label3", QStringLiteral("Arhiva din anul."), 420, 4800, 3000, 285);
    label3->setAlignment(Qt::AlignCenter);
    // Defaults to the current year; only the archive path uses it, but YearAccepted checks it on
    // every run.
    text1_ = textBox(this, "Text1", currentYear(), 1140, 5100, 1560);
    text1_->setToolTip(
        QStringLiteral("Aici se inscrie anul in cazul in care se vrea un transfer din arhiva."));
    platform::setLabelFor(label3, text1_);

    check1_ = checkBox(this, "Check1", QStringLiteral("Transfer din arhiva"), 4080, 5100, 3480);
    check1_->setToolTip(QStringLiteral("Daca se doreste transferul din arhiva bifati aici."));

    option1_ = new QRadioButton(this);
    option1_->setObjectName(QStringLiteral("Option1"));
    // Auto-exclusion is off so that eventFilter can clear this lone option; a checked
    // auto-exclusive radio button ignores setChecked(false).
    option1_->setAutoExclusive(false);
    // Ticked by default, so without the archive tick OK reloads the month from its work-area file
    // first.
    option1_->setChecked(true);
    option1_->setToolTip(QStringLiteral("Preia datele din zona de lucru. "));
    option1_->setGeometry(px(4080), px(5640), px(480), px(315));
    // A click sets the option; a double click clears it.
    connect(option1_, &QRadioButton::clicked, option1_, [this] { option1_->setChecked(true); });
    // Lets eventFilter see the option's double clicks before the button handles them.
    option1_->installEventFilter(this);

    QPushButton* ok = button(this, "Command1", QStringLiteral("OK"), 840, 6600, 2400);
    ok->setToolTip(QStringLiteral("Click pe acest buton si transferul incepe."));
    QPushButton* closeButton = button(this, "Command2", QStringLiteral("CLOSE"), 4560, 6600, 2400);

    setTabOrder(combo1_, text2_);
    setTabOrder(text2_, text1_);
    setTabOrder(text1_, check1_);
    setTabOrder(check1_, option1_);
    setTabOrder(option1_, ok);
    setTabOrder(ok, closeButton);

    connect(ok, &QPushButton::clicked, this, [this] { redenominate(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    // Leaving the month box stores its month in month_ through chooseMonth; redenominate reads the
    // box again anyway.
    platform::onFocusLost(combo1_, [this] { chooseMonth(); });

    combo1_->setFocus();
    platform::applyAccessibility(this);
}

bool TRANSFER_D::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the button from treating the double click as a press, whose release
    // would emit clicked and tick the option again.
    if (watched == option1_ && event->type() == QEvent::MouseButtonDblClick) {
        option1_->setChecked(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TRANSFER_D::chooseMonth()
{
    acceptMonth(combo1_, month_);
}

void TRANSFER_D::redenominate()
{
    // The reload and the redenomination act on the month the box shows now, even when the
    // click comes before the box's focus-loss handler has run.
    month_ = common::findMonth(combo1_->currentText());
    const QString yearText = YearText(text1_->text());
    // Refused before the book is opened: a year YearAccepted rejects, or a month box showing the
    // none text.
    if (!YearAccepted(text1_->text()) || IsNoneText(combo1_->currentText())) {
        showAttention(kFailure);
        return;
    }
    const bool fromArchive = check1_->isChecked();
    // The archive tick wins over the option: with both set, the archive path runs and no work-area
    // file is read.
    const bool reload = !fromArchive && option1_->isChecked();
    if (reload && !month_) {
        // The reload names no work-area file for a text that is no month.
        showAmbiguousMonth();
        close();
    }
    if (!month_) {
        showAttention(kFailure);
        return;
    }
    // With the reload, the month balance read again from its work-area file and its
    // redenomination are committed together or not at all.
    bool done = false;
    bool noWorkArea = false;
    // withBook hands the opened book to the lambda, which sets done and noWorkArea by reference;
    // when withBook returns false, redenominate ends without a message of its own.
    if (!withBook(folder_, [&](platform::Database& db) {
            if (reload) {
                const ReloadRedenomination r =
                    ReloadAndRedenominateMonth(db, folder_, *month_, text2_->text());
                // NoRows sets neither flag, so it ends in the kFailure message.
                noWorkArea = r == ReloadRedenomination::NoWorkArea;
                done = r == ReloadRedenomination::Done;
            } else if (fromArchive)
                done = RedenominateArchived(db, QString::fromLatin1(month_->code), yearText,
                                            text2_->text()) == RedenominationResult::Done;
            else
                done = RedenominateMonth(db, *month_, text2_->text());
        }))
        return;
    // Only the reload path can set noWorkArea; done is false then.
    if (noWorkArea) {
        showAttention(kNoWorkArea);
        close();
    }
    // NotFound and Unreadable from the archive, and a month balance with no rows, all arrive here
    // with done false.
    showAttention(done ? kDone : kFailure);
}

}  // namespace talmer
