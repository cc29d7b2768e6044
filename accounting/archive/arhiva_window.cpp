/*
 * Builds the fixed-size archive window and runs the archive when OK is clicked. The window holds a
 * month box, an "all data" check box, a year box, four binding bars, and OK and CLOSE buttons.
 * Leaving the month box checks the chosen month, and a refused month closes the window. runArchive
 * checks the year and month, then opens the book through withBook. It calls ArchiveYear when the
 * box is checked, otherwise ArchiveOneMonth. Each outcome is reported through showAttention.
 */
#include "accounting/archive/arhiva_window.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/archive/month_archive.h"
#include "accounting/archive/window_parts.h"
#include "platform/access.h"
#include "platform/db.h"
#include "platform/triggers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace talmer {

namespace {
using namespace archiveui;

// This message is also shown when the year or the month is refused before any database work.
const QString kNoJournal = QStringLiteral(
    "DATE INCOMPLETE sau JURNALUL SI BALANTA NU EXISTA IN LUNA SELECTATA - OPERATIUNE ESUATA");
const QString kNoBalance =
    QStringLiteral("DATE INCOMPLETE sau BALANTA NU EXISTA IN LUNA SELECTATA - OPERATIUNE ESUATA");
const QString kInstruction = QStringLiteral(
    "JURNALUL SI BALANTA LUNII SELECTATE SE TRANSFERA IN ARHIVA, CARE POATE CUPRINDE PANA LA "
    "DOUA MILIARDE DE NOTE CONTABILE. ATENTIE MARE LA LUNA SI ANUL SELECTATE (IMPLICIT ANUL "
    "FISCAL CURENT): TRANSFERUL DISTRUGE DATELE ARHIVATE ALE LUNII RESPECTIVE. O NOTA FARA O DATA "
    "VALIDA DE FORMA \"zz-ll-aaaa\" SAU \"zz/ll/aaaa\" ESTE CONVERTITA AUTOMAT IN \"01-luna-anul\".");
}  // namespace

arhiva::arhiva(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    setWindowTitle(QStringLiteral("SALVARE IN ARHIVA"));
    setFixedSize(px(6600), px(5400));

    banner(this, "Label1", kInstruction, 120, 120, 6360, 1800);
    QLabel* label7 = label(this, "Label7", QStringLiteral("LUNA  CARE SE TRANSFERA IN ARHIVA"), 120,
                           2040, 6360, 285);
    label7->setAlignment(Qt::AlignCenter);
    combo1_ = monthBox(this, "Combo1", 1800, 2400, 3000);
    platform::setLabelFor(label7, combo1_);

    check1_ = checkBox(this, "Check1", QStringLiteral("TRANSFER TOATE DATELE EXISTENTE "), 1200,
                       2880, 4200);
    check1_->setToolTip(QStringLiteral(
        "Daca este bifat toate datele existente in anul curent fiscal sunt transferate."));

    QLabel* label3 = label(this, "Label3", QStringLiteral("Arhiva din anul."), 1800, 3360, 3000, 285);
    label3->setAlignment(Qt::AlignCenter);
    // The year box starts filled with currentYear(), so the default archive year is the current
    // one.
    text1_ = textBox(this, "Text1", currentYear(), 2520, 3660, 1560);
    text1_->setToolTip(
        QStringLiteral("Aici se inscrie anul in cazul in care se vrea un transfer in arhiva ."));
    platform::setLabelFor(label3, text1_);

    // The window's four bindings on TALMER.MDB: the month's journal and balance, the archive.
    // The balance bar is wide enough for its name.
    bindingBar(this, "JURNAL_CURENT", 120, 4080, 1500);
    bindingBar(this, "BALANTA_CURENTA", 1680, 4080, 1650);
    bindingBar(this, "arhiva", 3390, 4080, 1500);
    bindingBar(this, "balanta", 4950, 4080, 1500);

    QPushButton* ok = button(this, "Command1", QStringLiteral("OK"), 720, 4440, 2160);
    ok->setToolTip(QStringLiteral("Click pe acest buton si transferul incepe."));
    QPushButton* closeButton = button(this, "Command2", QStringLiteral("CLOSE"), 3720, 4440, 2160);

    // Keyboard order follows the form from top to bottom: month, check box, year, OK, CLOSE.
    setTabOrder(combo1_, check1_);
    setTabOrder(check1_, text1_);
    setTabOrder(text1_, ok);
    setTabOrder(ok, closeButton);

    connect(ok, &QPushButton::clicked, this, [this] { runArchive(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    // This runs each time the month box loses focus, not only after a new choice, so a refused
    // text closes the window even on a plain tab away.
    platform::onFocusLost(combo1_, [this] { chooseMonth(); });

    // Focus starts in the month box, so the first tab away from it triggers the month check.
    combo1_->setFocus();
    platform::applyAccessibility(this);
}

void arhiva::chooseMonth()
{
    // A refused month text closes this window, back to the settings menu.
    if (!acceptMonth(combo1_, month_))
        close();
}

void arhiva::runArchive()
{
    // The archive acts on the month the box shows now, even when the click comes before
    // the box's focus-loss handler has run.
    month_ = common::findMonth(combo1_->currentText());
    const QString yearText = YearText(text1_->text());
    // The checks run in order: year in 1900..2050, month box not "NONE", month text found. For
    // example, year "1850" with month "03" stops at the first check and shows kNoJournal.
    if (!YearAccepted(text1_->text()) || IsNoneText(combo1_->currentText()) || !month_) {
        showAttention(kNoJournal);
        return;
    }
    // The check box is read once, before the book is opened, so the same choice decides both the
    // call and the message.
    const bool allMonths = check1_->isChecked();
    // A null failedMonth means success; it stays null unless ArchiveYear names a month.
    const common::Month* failedMonth = nullptr;
    // result keeps Done unless ArchiveOneMonth runs, and it is read only when one month was
    // archived.
    MonthArchiveResult result = MonthArchiveResult::Done;
    if (!withBook(folder_, [&](platform::Database& db) {
            if (allMonths)
                failedMonth = ArchiveYear(db, yearText);
            else
                result = ArchiveOneMonth(db, *month_, yearText);
        }))
        return;
    if (allMonths) {
        // The all-months path gives only two outcomes: the named month that stopped the year, or
        // kDone.
        showAttention(failedMonth ? YearArchiveFailedText(*failedMonth) : kDone);
        return;
    }
    // The switch covers every MonthArchiveResult value, so each single-month outcome gets its own
    // message.
    switch (result) {
    case MonthArchiveResult::Done:
        showAttention(kDone);
        break;
    case MonthArchiveResult::NoJournal:
        showAttention(kNoJournal);
        break;
    case MonthArchiveResult::NoBalance:
        showAttention(kNoBalance);
        break;
    }
}

}  // namespace talmer
