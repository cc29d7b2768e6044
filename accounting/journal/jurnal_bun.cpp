#include "accounting/journal/jurnal_bun.h"

#include "accounting/journal/jurnal_bun_parts.h"
#include "accounting/journal/journal_output.h"
#include "accounting/journal/journal_store.h"
#include "common/database_failure.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "common/viewer.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/db.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/triggers.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace talmer {

using namespace journalwindow;

namespace {

using platform::px;
using platform::twipsRect;

const QString kDone = QStringLiteral("OPERATIUNE EXECUTATA");
const QString kFailed = QString::fromLatin1(common::kOperationFailedText);
const QString kSaveQuestion =
    QStringLiteral("Acest jurnal NU a fost salvat.Daca  doriti salvarea lui apasati 'Yes'");
const QString kTruncatedMonth = QStringLiteral(
    "Jurnalul acestei luni are mai mult de 2999 note; se afiseaza primele 2999. "
    "Salvarea lui din aceasta fereastra nu este permisa, ca sa nu se piarda celelalte note.");
const QString kUnreadMonth = QStringLiteral(
    "Jurnalul lunii %1 nu a putut fi citit din baza de date. Notele din fereastra nu pot fi "
    "salvate peste el, ca sa nu se piarda notele salvate. Alegeti din nou luna in caseta "
    "SELECTIE LUNA: jurnalul ei este citit in fereastra, in locul notelor nesalvate.");
const QString kReadOverQuestion = QStringLiteral(
    "Notele din fereastra NU au fost salvate. Citirea jurnalului lunii %1 le inlocuieste cu "
    "notele salvate ale lunii. Cititi jurnalul ? (No: notele raman in fereastra)");
const QString kKeepWindowQuestion = QStringLiteral(
    "Notele NU au fost salvate. Ramaneti in aceasta fereastra ? (No: fereastra se inchide si "
    "notele nesalvate se pierd)");
const QString kNotSaved = QStringLiteral("Jurnalul nu a fost salvat.");
const QString kNotOrdered = QStringLiteral("Jurnalul nu a fost ordonat.");

// Text7's view of an amount: "#,###.00" (grouped, two decimals, no digit before the
// point under 1) of the amount the text is booked as (TypedAmountOrLeadingNumber), for
// every text, so that the view never shows another amount than the one saved; an empty
// text as empty.
QString groupedAmountView(const QString& text)
{
    if (text.isEmpty())
        return text;
    const double value = common::RoundMoney(common::TypedAmountOrLeadingNumber(text));
    if (!common::AmountInRange(value))
        return QString();  // refused: no amount is booked for it
    QString shown = common::FormatMoneyGrouped(value);
    if (std::abs(value) < 1) {
        const int zero = shown.indexOf(QStringLiteral("0."));
        if (zero >= 0)
            shown.remove(zero, 1);
    }
    return shown;
}

}  // namespace

namespace journalwindow {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place, const QString& tooltip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setAutoDefault(true);  // Enter on the focused button presses it
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

}  // namespace journalwindow

JURNAL_BUN::JURNAL_BUN(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder), db_(workingFolder + QStringLiteral("/TALMER.MDB"))
{
    setObjectName(QStringLiteral("JURNAL_BUN"));
    setWindowTitle(QStringLiteral("JURNALUL OPERATIUNILOR"));
    // The database is opened by the template list once the window is on the screen, the
    // window painting and answering while another program holds it; a step that finds it
    // closed (another program held it) opens it again. The list is read again whenever the
    // window is activated after that first read.
    buildControls();
    platform::readOnceOnScreen(this, combo1_, [this] { fillTemplateList(); }, [this] {
        firstReadDone_ = true;
        if (combo1_->isEnabled())
            combo1_->setFocus();
    });
    platform::onActivated(this, [this] {
        if (firstReadDone_)
            activate();
    });
    platform::applyAccessibility(this);
}

JURNAL_BUN::~JURNAL_BUN() = default;

void JURNAL_BUN::buildControls()
{
    setFixedSize(px(15240), px(10755));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);
    setAutoFillBackground(true);

    // Values of a note cannot carry a double quote or a line break.
    auto* noQuotes =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"\\r\\n]*")), this);
    buildGrid(noQuotes);

    static const char* const labels[] = {"DATA", "DOCUMENT", "EXPLICATII", "CONT DEBITOR",
                                         "CONT CREDITOR", "SUME"};
    static const int lefts[] = {0, 1080, 2400, 6000, 7800, 9480, 11000};
    for (int i = 1; i <= 6; ++i) {
        const int width = lefts[i] - lefts[i - 1] - 30;
        auto* label = new QLabel(QString::fromLatin1(labels[i - 1]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setGeometry(twipsRect(lefts[i - 1], 8760, width, 240));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(i));
        box->setGeometry(twipsRect(lefts[i - 1], 9000, width, 300));
        if (i < 6)
            box->setValidator(noQuotes);
        box->installEventFilter(this);
        platform::setLabelFor(label, box);
        text_[i] = box;
        boxes_[i] = std::make_unique<common::StoredBox>(box);
    }
    text_[7] = new QLineEdit(this);
    text_[7]->setObjectName(QStringLiteral("Text7"));
    text_[7]->setReadOnly(true);
    text_[7]->setAlignment(Qt::AlignCenter);
    text_[7]->setGeometry(twipsRect(9480, 9360, 1500, 300));
    // The amount as it will be booked, shown under the amount box as typed.
    text_[7]->setAccessibleName(QStringLiteral("SUMA INREGISTRATA"));
    connect(text_[6], &QLineEdit::textChanged, this, [this] { refreshAmountView(); });
    platform::onFocusLost(text_[6], [this] { formatAmountBox(); });

    const QString skipTip = QStringLiteral(
        "Daca o nota nu are cont debitor sau cont creditor aceasta nu se salveaza si este eliminata");
    command1_ = makeButton(this, "Command1", QStringLiteral("ADAUGA"), twipsRect(0, 9360, 1800, 300));
    command2_ = makeButton(this, "Command2", QStringLiteral("MODIFICA"),
                           twipsRect(1920, 9360, 1680, 300), skipTip + QStringLiteral(" la salvare."));
    auto* command3 = makeButton(this, "Command3", QStringLiteral("SALVEAZA JURNAL"),
                                twipsRect(3720, 9360, 1680, 300), skipTip + QStringLiteral("."));
    auto* command20 = makeButton(this, "Command20", QStringLiteral("ELIMINA SELECTIA"),
                                 twipsRect(5520, 9360, 1920, 300));
    connect(command1_, &QPushButton::clicked, this, [this] { addNote(); });
    connect(command2_, &QPushButton::clicked, this, [this] { modifyNote(); });
    connect(command3, &QPushButton::clicked, this, [this] { saveButton(); });
    connect(command20, &QPushButton::clicked, this, [this] { removeSelection(); });

    auto* label7 = new QLabel(QStringLiteral("SELECTIE LUNA"), this);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->setGeometry(twipsRect(7560, 9360, 1800, 240));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // The month is matched exactly as typed: no completion may turn "MA" into a month.
    platform::takeTextAsTyped(combo1_);
    combo1_->addItems(common::monthNames(false));
    combo1_->setGeometry(twipsRect(7560, 9600, 1800, 315));
    combo1_->setEditText(QString::fromLatin1(common::previousCalendarMonth(QDate::currentDate()).name));
    platform::setLabelFor(label7, combo1_);
    platform::onFocusLost(combo1_, [this] { loadMonth(); });

    auto* command7 = makeButton(this, "Command7", QStringLiteral("VIZUALIZARE"),
                                twipsRect(12960, 8880, 1575, 255));
    command7->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255); padding: 0px;"));
    // 30 twips wider than its neighbours: the caption fits inside the border.
    auto* command5 = makeButton(this, "Command5", QStringLiteral("EXPORT BROWSER"),
                                twipsRect(12960, 9120, 1605, 435));
    command5->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0); padding: 0px;"));
    auto* command6 = makeButton(this, "Command6", QStringLiteral("TIPARIRE"),
                                twipsRect(12960, 9600, 1575, 255),
                                QStringLiteral("Functioneaza numai dupa vizualizare!!"));
    command6->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0); padding: 0px;"));
    auto* command4 = makeButton(this, "Command4", QStringLiteral("CLOSE"),
                                twipsRect(13560, 10440, 1575, 255));
    connect(command7, &QPushButton::clicked, this, [this] { viewJournal(); });
    connect(command5, &QPushButton::clicked, this, [this] { exportBrowser(); });
    connect(command6, &QPushButton::clicked, this, [this] { printJournal(); });
    connect(command4, &QPushButton::clicked, this, [this] { close(); });

    auto* command8 = makeButton(this, "Command8", QStringLiteral("ORDONARE"),
                                twipsRect(0, 9960, 1800, 375),
                                QStringLiteral("Ordoneaza datele calendaristic si completeaza acolo unde nu exista."));
    auto* command9 = makeButton(this, "Command9", QStringLiteral("IMPORT DATE"),
                                twipsRect(1920, 9960, 1800, 375),
                                QStringLiteral("Importa date dintr-un fisier extern."));
    auto* command10 = makeButton(this, "Command10", QStringLiteral("IMPORT NOTE TIP"),
                                 twipsRect(3840, 9960, 1920, 375),
                                 QStringLiteral("Importa note contabile salvate."));
    auto* command11 = makeButton(this, "Command11", QStringLiteral("SALVARE NOTE TIP"),
                                 twipsRect(5880, 9960, 1920, 375),
                                 QStringLiteral("Salveaza ca note tip acest ecran"));
    connect(command8, &QPushButton::clicked, this, [this] { orderJournal(); });

    buildPanels(command9, command10, command11);
}

// ---------------------------------------------------------------- state and month

void JURNAL_BUN::failure()
{
    platform::showMessage(kFailed, platform::kAttentionTitle, platform::MessageIcon::Critical);
}

void JURNAL_BUN::failure(const std::exception& cause)
{
    platform::showMessage(common::DatabaseFailureText(cause, kFailed), platform::kAttentionTitle,
                          platform::MessageIcon::Critical);
}

void JURNAL_BUN::activate()
{
    fillTemplateList();
    if (combo1_->isEnabled())
        combo1_->setFocus();
}

bool JURNAL_BUN::holdsUnsavedNotes()
{
    grid_.countNoteRows();
    return grid_.noteCount() != 0 && grid_.journalChanged();
}

void JURNAL_BUN::loadMonth()
{
    if (monthLoaded_ || closing_)
        return;
    monthLoaded_ = true;
    combo1_->setEnabled(false);
    const common::Month* month = common::findMonth(combo1_->currentText(), false);
    if (!month) {
        month_ = nullptr;
        platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                              QString::fromLatin1(common::kAmbiguousMonthTitle));
        close();
        return;
    }
    // Notes typed in the window since a read that failed: the month read would replace
    // them. No keeps them, and the month box takes the month again.
    if (holdsUnsavedNotes()) {
        platform::Message question;
        question.text = kReadOverQuestion.arg(QLatin1String(month->name));
        question.title = platform::kAttentionTitle;
        question.icon = platform::MessageIcon::Question;
        question.buttons = platform::MessageButtons::YesNo;
        question.defaultAnswer = platform::MessageAnswer::No;
        if (platform::showMessage(question) != platform::MessageAnswer::Yes) {
            monthLoaded_ = false;
            combo1_->setEnabled(true);
            return;
        }
    }
    month_ = month;
    grid_.clearSelection();
    try {
        const qint64 total = LoadMonthJournal(db_.reopened(), *month_, grid_);
        loadFailed_ = false;
        if (total > kLastNoteRow) {
            truncated_ = true;
            platform::showMessage(kTruncatedMonth, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
        }
    } catch (const std::exception& e) {
        // The grid does not hold the month's notes: a save would replace them. The month box
        // takes a month again, so that leaving it reads the month again.
        loadFailed_ = true;
        monthLoaded_ = false;
        combo1_->setEnabled(true);
        failure(e);
    }
}

void JURNAL_BUN::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        closing_ = true;
        hideCellEditor();
        if (holdsUnsavedNotes()) {
            platform::Message question;
            question.text = kSaveQuestion;
            question.title = platform::kAttentionTitle;
            question.buttons = platform::MessageButtons::YesNo;
            question.defaultAnswer = platform::MessageAnswer::Yes;
            if (platform::showMessage(question) == platform::MessageAnswer::Yes && !saveJournal()) {
                // The notes were not stored: the user keeps the window open with them, or
                // leaves without them, rather than being asked to save again and again.
                platform::Message keep;
                keep.text = kKeepWindowQuestion;
                keep.title = platform::kAttentionTitle;
                keep.icon = platform::MessageIcon::Exclamation;
                keep.buttons = platform::MessageButtons::YesNo;
                keep.defaultAnswer = platform::MessageAnswer::Yes;
                if (platform::showMessage(keep) == platform::MessageAnswer::Yes) {
                    closing_ = false;
                    event->ignore();
                    return;
                }
            }
        }
        db_.reset();
    }
    event->accept();
}

// ---------------------------------------------------------------- note entry

bool JURNAL_BUN::amountBoxAccepted()
{
    const QString typed = text_[6]->text();
    if (common::AmountInRange(common::TypedAmountOrLeadingNumber(typed)))
        return true;
    platform::showMessage(common::AmountRefusedText(typed), platform::kAttentionTitle,
                          platform::MessageIcon::Exclamation);
    return false;
}

void JURNAL_BUN::addNote()
{
    // An amount box filled with a stored amount and not edited since gives that value as it
    // is stored: it is neither checked nor formatted, even one that is no amount.
    const bool amountTyped = !boxes_[6]->cell().untouched();
    if (amountTyped && !amountBoxAccepted())
        return;
    grid_.countNoteRows();
    if (grid_.noteCount() >= kLastNoteRow) {
        platform::showMessage(kTooManyNotes, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
        return;
    }
    if (amountTyped)
        readAmountBox();
    grid_.setJournalChanged(true);
    const int row = grid_.noteCount() + 1;
    grid_.setNoteCount(row);
    setCurrentCell(row, 0);
    for (int c = 0; c < kGridColumns; ++c)
        grid_.setCell(row, c, boxes_[c + 1]->cell());
    hideCellEditor();
    text_[1]->setFocus();
}

void JURNAL_BUN::modifyNote()
{
    const int row = currentRow();
    if (row < 1)
        return;
    // Each box gives its cell: one the person did not edit since a double click filled it
    // leaves the value as stored, and an amount so kept is neither checked nor formatted.
    if (!boxes_[6]->cell().untouched()) {
        if (!amountBoxAccepted())
            return;
        readAmountBox();
    }
    grid_.setJournalChanged(true);
    for (int c = 0; c < kGridColumns; ++c)
        grid_.setCell(row, c, boxes_[c + 1]->cell());
    setCurrentCell(row, kGridColumns - 1);
    hideCellEditor();
}

void JURNAL_BUN::copyRowToBoxes()
{
    const int row = currentRow();
    if (row < 1)
        return;
    for (int c = 0; c < kGridColumns; ++c)
        boxes_[c + 1]->fill(grid_.gridCell(row, c));
    setCurrentCell(row, kGridColumns - 1);
}

void JURNAL_BUN::refreshAmountView()
{
    text_[7]->setText(groupedAmountView(text_[6]->text()));
    // Text7 is where a typed amount is checked: it shows the whole amount, in a smaller
    // font when its digits would not fit the box.
    platform::fitFontToText(text_[7], font());
    text_[7]->setCursorPosition(0);
}

void JURNAL_BUN::formatAmountBox()
{
    // A stored amount nobody edited stays as the box shows it: formatted, a value that is no
    // amount would read as another amount.
    if (boxes_[6]->cell().untouched())
        return;
    const QString typed = text_[6]->text();
    const double amount = common::TypedAmountOrLeadingNumber(typed);
    if (common::AmountInRange(amount)) {
        text_[6]->setText(common::FormatMoney(amount));
        return;
    }
    // A refused amount stays as typed, to be corrected. When the focus went to ADAUGA or
    // MODIFICA, the button refuses it with the same message.
    QWidget* now = QApplication::focusWidget();
    if (now != command1_ && now != command2_)
        amountBoxAccepted();
}

void JURNAL_BUN::readAmountBox()
{
    // A click that follows typing at once reaches the button before the amount box's
    // focus-loss rewrite runs: the box is rewritten here, so the grid gets the amount
    // booked, never the text as typed. An empty box stays empty.
    if (!text_[6]->text().isEmpty())
        formatAmountBox();
}

bool JURNAL_BUN::boxesKey(QLineEdit* box, int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (box->text().isEmpty())
        return true;
    for (int i = 1; i <= 5; ++i) {
        if (box == text_[i]) {
            text_[i + 1]->setFocus();
            return true;
        }
    }
    if (box == text_[6])
        command1_->setFocus();
    return true;
}

// ---------------------------------------------------------------- save, removal, ordering

bool JURNAL_BUN::saveJournal()
{
    if (loadFailed_ && month_) {
        // Saving would replace the stored notes the window could not show.
        platform::showMessage(kUnreadMonth.arg(QLatin1String(month_->name)), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
        return false;
    }
    if (!month_ || loadFailed_) {
        failure();
        return false;
    }
    if (truncated_) {
        platform::showMessage(kTruncatedMonth, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
        return false;
    }
    // A note whose amount cannot be taken (a stored value that is no amount, an amount past
    // the limit) would be stored changed or dropped: nothing is stored until an amount is
    // typed in its cell.
    grid_.countNoteRows();
    if (const std::optional<AmountRefusal> refusal = grid_.firstAmountRefusal()) {
        platform::showMessage(AmountRefusalText(*refusal, kNotSaved), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
        return false;
    }
    try {
        SaveMonthJournal(db_.reopened(), *month_, JournalRowsToSave(grid_));
    } catch (const std::exception& e) {
        failure(e);
        return false;
    }
    platform::showMessage(kDone, platform::kAttentionTitle, platform::MessageIcon::Information);
    return true;
}

void JURNAL_BUN::saveButton()
{
    hideCellEditor();
    if (saveJournal())
        grid_.setJournalChanged(false);
}

void JURNAL_BUN::removeSelection()
{
    hideCellEditor();
    grid_.removeSelection();
    // The removed rows' places now hold other notes: nothing stays highlighted.
    grid1_->selectionModel()->clearSelection();
    platform::showMessage(kDone, platform::kAttentionTitle, platform::MessageIcon::Information);
}

void JURNAL_BUN::orderJournal()
{
    hideCellEditor();
    const common::Month* month = common::findMonth(combo1_->currentText(), false);
    if (!month) {
        failure();
        return;
    }
    // Ordering stores the notes rounded to the cent: an amount that cannot be taken would
    // come back changed.
    grid_.countNoteRows();
    if (const std::optional<AmountRefusal> refusal = grid_.firstAmountRefusal()) {
        platform::showMessage(AmountRefusalText(*refusal, kNotOrdered), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
        return;
    }
    try {
        OrderJournal(db_.reopened(), *month, QDate::currentDate(), grid_);
    } catch (const std::exception& e) {
        failure(e);
        return;
    }
    platform::showMessage(kDone, platform::kAttentionTitle, platform::MessageIcon::Information);
}

// ---------------------------------------------------------------- outputs

void JURNAL_BUN::writePage(PageWriter write, const std::function<void()>& then)
{
    grid_.countNoteRows();
    if (const QString refusal = JournalPagesRefusal(grid_); !refusal.isEmpty()) {
        platform::showMessage(refusal, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
        return;
    }
    try {
        if (!write(folder_, grid_, combo1_->currentText())) {
            failure();
            return;
        }
        then();
    } catch (const std::exception& e) {
        failure(e);
    }
}

void JURNAL_BUN::viewJournal()
{
    writePage(WriteJournalPage, [this] {
        auto* viewer = new common::Form500(folder_);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->show();
    });
}

void JURNAL_BUN::printJournal()
{
    writePage(WriteJournalPage, [this] {
        if (common::PrintTextReport(folder_, 8.5, 5, platform::Orientation::Portrait))
            command2_->setFocus();
    });
}

void JURNAL_BUN::exportBrowser()
{
    writePage(WriteJournalHtml, [this] {
        platform::openWithAssociatedProgram(folder_ + QLatin1Char('/') + common::kHtmlFileName);
    });
}

}  // namespace talmer
