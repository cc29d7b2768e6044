#include "accounting/journal/jurnal_bun.h"

#include "accounting/journal/journal_output.h"
#include "accounting/journal/journal_store.h"
#include "accounting/journal/noteline.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "common/viewer.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/db.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/text_decoding.h"
#include "platform/triggers.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStorageInfo>
#include <QTableView>

namespace talmer {

namespace {

using platform::px;
using platform::twipsRect;

const QString kDone = QStringLiteral("OPERATIUNE EXECUTATA");
const QString kFailed = QStringLiteral("OPERATIUNE ESUATA");
const QString kAttention = QStringLiteral("ATENTIE");
const QString kCheck = QStringLiteral("VERIFICARE");
const QString kSaveQuestion =
    QStringLiteral("Acest jurnal NU a fost salvat.Daca  doriti salvarea lui apasati 'Yes'");
const QString kTooManyNotes = QStringLiteral(
    "Notele nu incap in jurnal: o luna poate avea cel mult 2999 note. Nu s-a adaugat nimic.");
const QString kTruncatedMonth = QStringLiteral(
    "Jurnalul acestei luni are mai mult de 2999 note; se afiseaza primele 2999. "
    "Salvarea lui din aceasta fereastra nu este permisa, ca sa nu se piarda celelalte note.");
const QString kUnreadMonth = QStringLiteral(
    "Jurnalul lunii %1 nu a putut fi citit din baza de date. Notele din fereastra nu pot fi "
    "salvate peste el, ca sa nu se piarda notele salvate.");
const QString kKeepWindowQuestion = QStringLiteral(
    "Notele NU au fost salvate. Ramaneti in aceasta fereastra ? (No: fereastra se inchide si "
    "notele nesalvate se pierd)");
const QString kNothingSelected =
    QStringLiteral("Nu exista note selectate. Nota tip nu a fost salvata.");
const QString kSaveRefusedAmount = QStringLiteral(
    "Nota de pe randul %1 are suma %2, care depaseste limita sumelor: o suma poate avea cel "
    "mult %3. Jurnalul nu a fost salvat.");
const QString kOrderRefusedAmount = QStringLiteral(
    "Nota de pe randul %1 are suma %2, care depaseste limita sumelor: o suma poate avea cel "
    "mult %3. Jurnalul nu a fost ordonat.");
const QString kTemplateAmountPastLimit = QStringLiteral(
    "O nota selectata are o suma care depaseste limita sumelor: o suma poate avea cel mult %1. "
    "Nota tip nu a fost salvata.");
const QString kUnwritableNote = QStringLiteral(
    "O nota selectata contine ghilimele sau un sfarsit de rand si nu poate fi salvata ca nota tip.");

QString malformedMessage(const QString& source, const NoteLinesRead& read)
{
    return QStringLiteral("%1 are o inregistrare gresita la linia %2 (%3). Nu s-a importat nimic.")
        .arg(source)
        .arg(read.errorLine)
        .arg(read.error);
}

// Text7's view of an amount: "#,###.00" (grouped, two decimals, no digit before the
// point under 1) of the amount the text is booked as (TypedAmount), for every text, so
// that the view never shows another amount than the one saved; an empty text as empty.
QString groupedAmountView(const QString& text)
{
    if (text.isEmpty())
        return text;
    const double value = common::RoundMoney(common::TypedAmount(text));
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

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place, const QString& tooltip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setAutoDefault(true);  // Enter on the focused button presses it
    if (!tooltip.isEmpty())
        b->setToolTip(tooltip);
    return b;
}

}  // namespace

JURNAL_BUN::JURNAL_BUN(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    setObjectName(QStringLiteral("JURNAL_BUN"));
    setWindowTitle(QStringLiteral("JURNALUL OPERATIUNILOR"));
    try {
        db_ = platform::Database::open(folder_ + QStringLiteral("/TALMER.MDB"));
    } catch (const std::exception&) {
        db_.reset();
    }
    buildControls();
    platform::onActivated(this, [this] { activate(); });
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

    grid1_ = new QTableView(this);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    grid1_->setGeometry(twipsRect(120, 0, 15120, 8655));  // up to the right edge
    grid1_->setModel(&grid_);
    grid1_->verticalHeader()->hide();
    grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid1_->verticalHeader()->setDefaultSectionSize(18);
    grid1_->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(0, 192, 0); }"));
    grid1_->horizontalHeader()->setSectionsClickable(false);
    for (int c = 0; c < kGridColumns; ++c)
        grid1_->setColumnWidth(c, px(journalColumnWidth(c)));
    grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid1_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid1_->setTabKeyNavigation(false);
    grid1_->installEventFilter(this);
    connect(grid1_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { takeHighlightedRows(); });
    connect(grid1_, &QAbstractItemView::doubleClicked, this, [this] { copyRowToBoxes(); });

    // Cell editor: a red frame (Shad) with a borderless text box (txtGrid) inside it.
    shad_ = new QFrame(grid1_->viewport());
    shad_->setObjectName(QStringLiteral("Shad"));
    shad_->setStyleSheet(QStringLiteral("background-color: red;"));
    shad_->hide();
    txtGrid_ = new QLineEdit(grid1_->viewport());
    txtGrid_->setObjectName(QStringLiteral("txtGrid"));
    txtGrid_->setFrame(false);
    txtGrid_->setFont(platform::windowFont(QStringLiteral("Arial"), 9.75));
    // Named by the header of the column whose cell it edits.
    txtGrid_->setAccessibleName(cellEditorName(0));
    txtGrid_->hide();
    txtGrid_->installEventFilter(this);
    connect(txtGrid_, &QLineEdit::textChanged, this, [this] { cellEditorChanged(); });

    // Values of a note cannot carry a double quote or a line break.
    auto* noQuotes =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"\\r\\n]*")), this);
    txtGrid_->setValidator(noQuotes);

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

    // Frame1: save the selection as a template.
    frame1_ = new QGroupBox(QStringLiteral("SALVEZ SUB  DENUMIREA"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setToolTip(QStringLiteral("Aici se inscrie denumirea sub care se salveaza"));
    frame1_->setGeometry(twipsRect(3000, 2400, 5400, 1500));
    text_[8] = new QLineEdit(frame1_);
    text_[8]->setObjectName(QStringLiteral("Text8"));
    text_[8]->setGeometry(twipsRect(150, 360, 5100, 300));
    auto* command13 = makeButton(frame1_, "Command13", QStringLiteral("OK"), twipsRect(150, 900, 1500, 375));
    auto* command12 = makeButton(frame1_, "Command12", QStringLiteral("ASCUNDE"),
                                 twipsRect(3750, 900, 1500, 375));
    frame1_->setAutoFillBackground(true);
    frame1_->hide();
    connect(command11, &QPushButton::clicked, this, [this] { showFrame(frame1_, text_[8]); });
    connect(command13, &QPushButton::clicked, this, [this] { saveTemplate(); });
    connect(command12, &QPushButton::clicked, frame1_, &QWidget::hide);

    // Frame2: bring a template back.
    frame2_ = new QGroupBox(QStringLiteral("IMPORT NOTE CONTABILE TIP"), this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    frame2_->setToolTip(QStringLiteral("Faceti o selectie"));
    frame2_->setGeometry(twipsRect(3000, 2400, 6000, 1500));
    combo2_ = new QComboBox(frame2_);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    platform::takeTextAsTyped(combo2_);
    combo2_->setGeometry(twipsRect(150, 360, 5700, 315));
    auto* command14 = makeButton(frame2_, "Command14", QStringLiteral("ADAUG"), twipsRect(150, 900, 1500, 375));
    auto* command16 = makeButton(frame2_, "Command16", QStringLiteral("RESCRIU"),
                                 twipsRect(2250, 900, 1500, 375));
    auto* command15 = makeButton(frame2_, "Command15", QStringLiteral("ASCUNDE"),
                                 twipsRect(4350, 900, 1500, 375));
    frame2_->setAutoFillBackground(true);
    frame2_->hide();
    connect(command10, &QPushButton::clicked, this, [this] { showFrame(frame2_, combo2_); });
    connect(command14, &QPushButton::clicked, this, [this] { bringTemplate(false); });
    connect(command16, &QPushButton::clicked, this, [this] { bringTemplate(true); });
    connect(command15, &QPushButton::clicked, frame2_, &QWidget::hide);

    // Frame3: import of a note file, picked by drive, folder and file.
    frame3_ = new QGroupBox(QStringLiteral("IMPORT DATE CONTABILE DIN FISIER EXTERN"), this);
    frame3_->setObjectName(QStringLiteral("Frame3"));
    frame3_->setToolTip(QStringLiteral("Faceti o selectie"));
    frame3_->setGeometry(twipsRect(1500, 600, 9000, 6000));
    drive1_ = new QComboBox(frame3_);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setGeometry(twipsRect(150, 360, 4200, 315));
    dir1_ = new QListWidget(frame3_);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setGeometry(twipsRect(150, 780, 4200, 4500));
    file1_ = new QListWidget(frame3_);
    file1_->setObjectName(QStringLiteral("File1"));
    // The frame's title names the panel; each list says what it holds.
    drive1_->setAccessibleName(QStringLiteral("UNITATE"));
    dir1_->setAccessibleName(QStringLiteral("FOLDERE"));
    file1_->setAccessibleName(QStringLiteral("FISIERE"));
    file1_->setGeometry(twipsRect(4500, 360, 4350, 4920));
    auto* command19 = makeButton(frame3_, "Command19", QStringLiteral("ADAUG"),
                                 twipsRect(150, 5400, 1500, 375));
    auto* command17 = makeButton(frame3_, "Command17", QStringLiteral("RESCRIU"),
                                 twipsRect(2250, 5400, 1500, 375));
    auto* command18 = makeButton(frame3_, "Command18", QStringLiteral("ASCUNDE"),
                                 twipsRect(7350, 5400, 1500, 375));
    frame3_->setAutoFillBackground(true);
    frame3_->hide();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    const QString home = QStorageInfo(folder_).rootPath();
    if (!roots.contains(home))
        roots.prepend(home);
    drive1_->addItems(roots);
    drive1_->setCurrentIndex(roots.indexOf(home));
    showFolder(folder_);
    connect(drive1_, &QComboBox::activated, this, [this](int index) { driveChosen(index); });
    connect(dir1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showFolder(item->data(Qt::UserRole).toString()); });
    platform::onFocusLost(dir1_, [this] {
        if (QListWidgetItem* item = dir1_->currentItem()) {
            const QString path = item->data(Qt::UserRole).toString();
            if (path != dirPath_)
                showFolder(path);
        }
    });
    connect(command9, &QPushButton::clicked, this, [this] {
        // The folder is read again: files made since it was last shown are listed.
        showFolder(dirPath_);
        showFrame(frame3_, nullptr);
    });
    connect(command19, &QPushButton::clicked, this, [this] { importFile(false); });
    connect(command17, &QPushButton::clicked, this, [this] { importFile(true); });
    connect(command18, &QPushButton::clicked, frame3_, &QWidget::hide);
}

// ---------------------------------------------------------------- state and month

platform::Database* JURNAL_BUN::database() { return db_.get(); }

void JURNAL_BUN::failure()
{
    platform::showMessage(kFailed, kAttention, platform::MessageIcon::Critical);
}

void JURNAL_BUN::showFrame(QWidget* frame, QWidget* focus)
{
    // One panel at a time: the three stand over the same part of the grid, and one left
    // open under another would keep the controls it covers in the Tab order. A panel hidden
    // keeps what was typed in it.
    for (QWidget* other : {static_cast<QWidget*>(frame1_), static_cast<QWidget*>(frame2_),
                           static_cast<QWidget*>(frame3_)})
        if (other != frame)
            other->hide();
    frame->show();
    frame->raise();
    if (focus)
        focus->setFocus();
}

void JURNAL_BUN::activate()
{
    fillTemplateList();
    if (combo1_->isEnabled())
        combo1_->setFocus();
}

void JURNAL_BUN::fillTemplateList()
{
    combo2_->clear();
    if (!db_)
        return;
    try {
        combo2_->addItems(TemplateNames(*db_));
    } catch (const std::exception&) {
        // An empty list would say that no template is saved.
        failure();
    }
    combo2_->setEditText(QString());
}

void JURNAL_BUN::loadMonth()
{
    if (monthLoaded_ || closing_)
        return;
    monthLoaded_ = true;
    grid_.setNoteCount(0);
    combo1_->setEnabled(false);
    month_ = common::findMonth(combo1_->currentText(), false);
    if (!month_) {
        platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                              QString::fromLatin1(common::kAmbiguousMonthTitle));
        close();
        return;
    }
    grid_.clearSelection();
    if (!db_) {
        loadFailed_ = true;
        failure();
        return;
    }
    try {
        const qint64 total = LoadMonthJournal(*db_, *month_, grid_);
        if (total > kLastNoteRow) {
            truncated_ = true;
            platform::showMessage(kTruncatedMonth, kAttention, platform::MessageIcon::Exclamation);
        }
    } catch (const std::exception&) {
        // The grid does not hold the month's notes: a save would replace them.
        loadFailed_ = true;
        failure();
    }
}

int JURNAL_BUN::currentRow() const
{
    const QModelIndex at = grid1_->currentIndex();
    return at.isValid() ? at.row() + 1 : 0;
}

int JURNAL_BUN::currentColumn() const
{
    const QModelIndex at = grid1_->currentIndex();
    return at.isValid() ? at.column() : kGridColumns - 1;
}

void JURNAL_BUN::setCurrentCell(int row, int column)
{
    if (row < 1 || row > kLastNoteRow)
        grid1_->setCurrentIndex(QModelIndex());
    else
        grid1_->setCurrentIndex(grid_.index(row - 1, std::clamp(column, 0, kGridColumns - 1)));
}

void JURNAL_BUN::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        closing_ = true;
        hideCellEditor();
        grid_.countNoteRows();
        if (grid_.noteCount() != 0 && grid_.journalChanged()) {
            platform::Message question;
            question.text = kSaveQuestion;
            question.title = kAttention;
            question.buttons = platform::MessageButtons::YesNo;
            question.defaultAnswer = platform::MessageAnswer::Yes;
            if (platform::showMessage(question) == platform::MessageAnswer::Yes && !saveJournal()) {
                // The notes were not stored: the user keeps the window open with them, or
                // leaves without them, rather than being asked to save again and again.
                platform::Message keep;
                keep.text = kKeepWindowQuestion;
                keep.title = kAttention;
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
    if (common::AmountInRange(common::TypedAmount(typed)))
        return true;
    platform::showMessage(common::AmountRefusedText(typed), kAttention,
                          platform::MessageIcon::Exclamation);
    return false;
}

void JURNAL_BUN::addNote()
{
    if (!amountBoxAccepted())
        return;
    grid_.countNoteRows();
    if (grid_.noteCount() >= kLastNoteRow) {
        platform::showMessage(kTooManyNotes, kAttention, platform::MessageIcon::Exclamation);
        return;
    }
    readAmountBox();
    grid_.setJournalChanged(true);
    const int row = grid_.noteCount() + 1;
    grid_.setNoteCount(row);
    setCurrentCell(row, 0);
    for (int c = 0; c < kGridColumns; ++c)
        grid_.setCell(row, c, text_[c + 1]->text());
    hideCellEditor();
    text_[1]->setFocus();
}

void JURNAL_BUN::modifyNote()
{
    const int row = currentRow();
    if (row < 1 || !amountBoxAccepted())
        return;
    readAmountBox();
    grid_.setJournalChanged(true);
    for (int c = 0; c < kGridColumns; ++c)
        grid_.setCell(row, c, text_[c + 1]->text());
    setCurrentCell(row, kGridColumns - 1);
    hideCellEditor();
}

void JURNAL_BUN::copyRowToBoxes()
{
    const int row = currentRow();
    if (row < 1)
        return;
    for (int c = 0; c < kGridColumns; ++c)
        text_[c + 1]->setText(grid_.cell(row, c));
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
    const QString typed = text_[6]->text();
    const double amount = common::TypedAmount(typed);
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

// ---------------------------------------------------------------- grid keys and cell editor

bool JURNAL_BUN::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == grid1_ && type == QEvent::KeyPress)
        return gridKey(static_cast<QKeyEvent*>(event));
    if (watched == txtGrid_) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cellEditorEnter();
                return true;
            }
        } else if (type == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            hideCellEditor();
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        for (int i = 1; i <= 6; ++i)
            if (watched == text_[i])
                return boxesKey(text_[i], static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

bool JURNAL_BUN::gridKey(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int row = currentRow();
    const int column = currentColumn();

    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves the current cell; Ctrl+Tab and Ctrl+Shift+Tab leave the grid.
        if (mods & Qt::ControlModifier) {
            platform::moveFocus(grid1_, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        }
        if (column < kGridColumns - 1)
            setCurrentCell(std::max(row, 1), column + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (txtGrid_->isVisible()) {
            hideCellEditor();
        } else if (column == kGridColumns - 1) {
            if (row < kLastNoteRow)
                setCurrentCell(row + 1, 0);
        } else {
            setCurrentCell(std::max(row, 1), column + 1);
        }
        return true;
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        return true;
    case Qt::Key_F2:
    case Qt::Key_Backspace:
        placeCellEditor(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The view moves the current cell. An arrow the cell editor passes on (up, down,
        // page) closes the editor first, so that it never stays over a cell left behind.
        if (txtGrid_->isVisible()) {
            hideCellEditor();
            grid1_->setFocus();
        }
        return false;
    case Qt::Key_Delete:
        if (row >= 1) {
            grid_.setCell(row, column, QString());
            grid_.setJournalChanged(true);
        }
        return true;
    default:
        break;
    }

    if (mods == Qt::ControlModifier || mods == Qt::AltModifier)
        return true;
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.at(0).isPrint() && typed.at(0) != u'"';
    if (mods == Qt::ShiftModifier) {
        // Shift opens the editor over the cell with its text selected; a character typed
        // with Shift then goes into the editor over that selection, whether or not the
        // Shift press reached the grid on its own first.
        placeCellEditor(false);
        if (printable && txtGrid_->isVisible())
            txtGrid_->insert(typed);
        return true;
    }
    if (!printable)
        return true;  // keys that type no character open nothing
    if (row < 1)
        return true;
    placeCellEditor(false);
    const QString held = common::trimBlanks(grid_.cell(editRow_, editColumn_));
    if (held.isEmpty() || held == QStringLiteral("0.00")) {
        txtGrid_->setText(typed.toUpper());
        txtGrid_->end(false);
    }
    return true;
}

void JURNAL_BUN::placeCellEditor(bool caretAtEnd)
{
    const int row = currentRow();
    if (row < 1)
        return;
    editRow_ = row;
    editColumn_ = currentColumn();
    editText_ = grid_.cell(editRow_, editColumn_);
    txtGrid_->blockSignals(true);
    txtGrid_->setText(editText_);
    txtGrid_->blockSignals(false);
    cellEditorChanged();  // the cell gets its own text back, amounts as money text

    const QRect cell = grid1_->visualRect(grid_.index(editRow_ - 1, editColumn_));
    shad_->setGeometry(cell);
    txtGrid_->setGeometry(cell.adjusted(2, 2, -2, -2));
    txtGrid_->setAccessibleName(cellEditorName(editColumn_));
    txtGrid_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    shad_->show();
    shad_->raise();
    txtGrid_->show();
    txtGrid_->raise();
    txtGrid_->setFocus();
    if (caretAtEnd) {
        txtGrid_->deselect();
        txtGrid_->end(false);
    } else {
        txtGrid_->selectAll();
    }
}

QString JURNAL_BUN::cellEditorName(int column) const
{
    return QStringLiteral("CELULA ") + grid_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void JURNAL_BUN::hideCellEditor()
{
    if (!txtGrid_)
        return;
    txtGrid_->hide();
    shad_->hide();
}

void JURNAL_BUN::cellEditorChanged()
{
    if (editRow_ < 1)
        return;
    const QString text = txtGrid_->text();
    const double amount = common::TypedAmount(text);
    if (editColumn_ == ColSume && !common::AmountInRange(amount)) {
        // A cell that already holds such an amount (stored so) keeps it while the editor
        // corrects it; a change that makes one out of an amount within the limit is
        // refused and the editor takes back its text.
        if (!common::AmountInRange(common::TypedAmount(editText_))) {
            editText_ = text;
            return;
        }
        txtGrid_->blockSignals(true);
        txtGrid_->setText(editText_);
        txtGrid_->blockSignals(false);
        hideCellEditor();
        grid1_->setFocus();
        platform::showMessage(common::AmountRefusedText(text), kAttention,
                              platform::MessageIcon::Exclamation);
        return;
    }
    editText_ = text;
    if (editColumn_ == ColSume)
        grid_.setCell(editRow_, editColumn_, common::FormatMoney(amount));
    else
        grid_.setCell(editRow_, editColumn_, text);
    grid_.setJournalChanged(true);
}

void JURNAL_BUN::cellEditorEnter()
{
    hideCellEditor();
    if (editColumn_ == ColSume)
        setCurrentCell(editRow_ < kLastNoteRow ? editRow_ + 1 : editRow_, 0);
    else
        setCurrentCell(editRow_, editColumn_ + 1);
    grid1_->setFocus();
}

// ---------------------------------------------------------------- save, removal, ordering

bool JURNAL_BUN::saveJournal()
{
    if (loadFailed_ && month_) {
        // Saving would replace the stored notes the window could not show.
        platform::showMessage(kUnreadMonth.arg(QLatin1String(month_->name)), kAttention,
                              platform::MessageIcon::Exclamation);
        return false;
    }
    if (!db_ || !month_ || loadFailed_) {
        failure();
        return false;
    }
    if (truncated_) {
        platform::showMessage(kTruncatedMonth, kAttention, platform::MessageIcon::Exclamation);
        return false;
    }
    if (const int row = FirstRowPastAmountLimit(grid_)) {
        platform::showMessage(
            kSaveRefusedAmount.arg(row).arg(common::trimBlanks(grid_.cell(row, ColSume)),
                                            common::AmountLimitText()),
            kAttention, platform::MessageIcon::Exclamation);
        return false;
    }
    try {
        SaveMonthJournal(*db_, *month_, JournalRowsToSave(grid_));
    } catch (const std::exception&) {
        failure();
        return false;
    }
    platform::showMessage(kDone, kAttention, platform::MessageIcon::Information);
    return true;
}

void JURNAL_BUN::saveButton()
{
    hideCellEditor();
    if (saveJournal())
        grid_.setJournalChanged(false);
}

void JURNAL_BUN::takeHighlightedRows()
{
    // The rows a removal or a template takes are the rows the grid highlights, whether a
    // click, a drag or the keyboard (the arrows, with Shift to extend) highlighted them.
    int first = 0;
    int last = 0;
    for (const QItemSelectionRange& range : grid1_->selectionModel()->selection()) {
        first = first == 0 ? range.top() + 1 : std::min(first, range.top() + 1);
        last = std::max(last, range.bottom() + 1);
    }
    if (first > 0)
        grid_.setSelection(first, last);
    else
        grid_.clearSelection();
}

void JURNAL_BUN::removeSelection()
{
    hideCellEditor();
    grid_.removeSelection();
    // The removed rows' places now hold other notes: nothing stays highlighted.
    grid1_->selectionModel()->clearSelection();
    platform::showMessage(kDone, kAttention, platform::MessageIcon::Information);
}

void JURNAL_BUN::orderJournal()
{
    hideCellEditor();
    const common::Month* month = common::findMonth(combo1_->currentText(), false);
    if (!db_ || !month) {
        failure();
        return;
    }
    // Ordering stores the notes rounded to the cent: an amount past the limit would change.
    if (const int row = FirstRowPastAmountLimit(grid_)) {
        platform::showMessage(
            kOrderRefusedAmount.arg(row).arg(common::trimBlanks(grid_.cell(row, ColSume)),
                                             common::AmountLimitText()),
            kAttention, platform::MessageIcon::Exclamation);
        return;
    }
    try {
        OrderJournal(*db_, *month, QDate::currentDate(), grid_);
    } catch (const std::exception&) {
        failure();
        return;
    }
    platform::showMessage(kDone, kAttention, platform::MessageIcon::Information);
}

// ---------------------------------------------------------------- outputs

void JURNAL_BUN::writePage(PageWriter write, const std::function<void()>& then)
{
    grid_.countNoteRows();
    if (const QString refusal = JournalPagesRefusal(grid_); !refusal.isEmpty()) {
        platform::showMessage(refusal, kAttention, platform::MessageIcon::Exclamation);
        return;
    }
    try {
        if (!write(folder_, grid_, combo1_->currentText())) {
            failure();
            return;
        }
        then();
    } catch (const std::exception&) {
        failure();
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

// ---------------------------------------------------------------- templates

void JURNAL_BUN::saveTemplate()
{
    grid_.countNoteRows();
    const QVector<Note> notes = grid_.selectedNotesWithAccounts();
    const bool writable = std::none_of(notes.cbegin(), notes.cend(), noteHasUnwritableValue);
    // A template is read back through the note reader, which refuses such an amount.
    const bool inRange = std::all_of(notes.cbegin(), notes.cend(),
                                     [](const Note& note) { return common::AmountInRange(note.sume); });
    const QString name = common::trimBlanks(text_[8]->text());
    if (name.isEmpty()) {
        // A blank name stores nothing, without a message.
    } else if (notes.isEmpty()) {
        // An empty template would only replace one of the same name with nothing.
        platform::showMessage(kNothingSelected, kAttention, platform::MessageIcon::Exclamation);
    } else if (!writable) {
        platform::showMessage(kUnwritableNote, kAttention, platform::MessageIcon::Exclamation);
    } else if (!inRange) {
        platform::showMessage(kTemplateAmountPastLimit.arg(common::AmountLimitText()), kAttention,
                              platform::MessageIcon::Exclamation);
    } else {
        QString text;
        for (const Note& note : notes)
            text += NoteLineText(note);
        try {
            if (!db_)
                throw std::runtime_error("no database");
            const std::optional<qint64> row = FindTemplate(*db_, name);
            if (!row
                || platform::showMessage(
                       QStringLiteral("Exista o NOTA TIP salvata sub acest nume. SUPRASCRIU ??"),
                       kAttention, platform::MessageIcon::None, platform::MessageButtons::YesNo)
                       == platform::MessageAnswer::Yes) {
                StoreTemplate(*db_, row, name, text);
                platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA "), kCheck,
                                      platform::MessageIcon::Information);
            }
        } catch (const std::exception&) {
            failure();
        }
    }
    fillTemplateList();
    frame1_->hide();
}

void JURNAL_BUN::bringTemplate(bool replace)
{
    if (combo2_->currentText().isEmpty()) {
        platform::showMessage(QStringLiteral("Nu exista selectata o nota tip "), kCheck,
                              platform::MessageIcon::Information);
        frame2_->hide();
        return;
    }
    const QString name = common::trimBlanks(combo2_->currentText());
    try {
        if (!db_)
            throw std::runtime_error("no database");
        const std::optional<qint64> row = FindTemplate(*db_, name);
        if (!row) {
            platform::showMessage(QStringLiteral("Nu exista o nota tip cu aceasta denumire"), kCheck,
                                  platform::MessageIcon::Information);
            combo2_->setEditText(QString());
            frame2_->hide();
            return;
        }
        bringNotes(QStringLiteral("Nota tip ") + name,
                   TemplateLinesToLoad(TemplateNotes(*db_, *row)), replace);
    } catch (const std::exception&) {
        failure();
    }
    frame2_->hide();
}

void JURNAL_BUN::bringNotes(const QString& source, const QString& text, bool replace)
{
    const NoteLinesRead read = ParseNoteLines(text);
    if (!read.ok()) {
        platform::showMessage(malformedMessage(source, read), kCheck,
                              platform::MessageIcon::Exclamation);
        return;
    }
    const QVector<Note>& notes = read.notes;
    hideCellEditor();
    if (replace) {
        if (notes.size() > kLastNoteRow) {
            platform::showMessage(kTooManyNotes, kAttention, platform::MessageIcon::Exclamation);
            return;
        }
        grid_.clearRows(1, grid_.noteCount());
        grid_.setNoteCount(0);
    } else {
        grid_.countNoteRows();
        if (notes.size() > grid_.freeRows()) {
            platform::showMessage(kTooManyNotes, kAttention, platform::MessageIcon::Exclamation);
            return;
        }
    }
    grid_.appendNotes(notes);
    if (replace || !notes.isEmpty())
        grid_.setJournalChanged(true);
}

// ---------------------------------------------------------------- import

void JURNAL_BUN::showFolder(const QString& path)
{
    const QDir dir(path);
    dirPath_ = dir.absolutePath();
    dir1_->clear();
    // The folder's ancestors from the root down, then its subfolders, indented by depth.
    QStringList chain;
    QDir walk(dirPath_);
    while (true) {
        chain.prepend(walk.absolutePath());
        if (walk.isRoot() || !walk.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dir1_);
        item->setData(Qt::UserRole, folder);
        current = item;
        ++depth;
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, dir1_);
        item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
    }
    dir1_->setCurrentItem(current);
    file1_->clear();
    file1_->addItems(dir.entryList({QStringLiteral("*.mc0")}, QDir::Files, QDir::Name));
}

void JURNAL_BUN::driveChosen(int index)
{
    const QString root = drive1_->itemText(index);
    const QString home = QStorageInfo(folder_).rootPath();
    const QString target = (root == home) ? folder_ : root;
    const QDir dir(target);
    if (!dir.exists() || !dir.isReadable()) {
        // A drive that cannot be read: the list goes back to the folder's drive.
        const int back = drive1_->findText(QStorageInfo(dirPath_).rootPath());
        QSignalBlocker block(drive1_);
        if (back >= 0)
            drive1_->setCurrentIndex(back);
        return;
    }
    showFolder(target);
}

void JURNAL_BUN::importFile(bool replace)
{
    QListWidgetItem* item = file1_->currentItem();
    const QString name = (item && item->isSelected()) ? item->text() : QString();
    if (name.isEmpty()) {
        platform::showMessage(QStringLiteral("Nu exista fisier selectat "), kCheck,
                              platform::MessageIcon::Information);
        frame3_->hide();
        return;
    }
    const QString path = dirPath_ + QLatin1Char('/') + name;
    bool readOk = false;
    const QString text = platform::readTextFile(path, &readOk);
    if (!readOk) {
        platform::showMessage(QStringLiteral("Fisierul ") + name + QStringLiteral(" nu poate fi citit."),
                              kCheck, platform::MessageIcon::Exclamation);
    } else {
        bringNotes(QStringLiteral("Fisierul ") + name, text, replace);
    }
    frame3_->hide();
}

}  // namespace talmer
