/*
 * Builds the PRELUCRARE window over a ProcessingSession that the constructor loads, then wires
 * each trigger through guarded() to a handler that mostly passes the boxes' text to the session.
 * The month box losing the focus starts the one run the window allows; that run unlocks the
 * account boxes for manual notes, which the Return key in the sums box books. The closing-scheme
 * frame stays hidden until its button is pressed, and choosing a scheme runs it. Closing the
 * window calls session_.finish(), and closing_ stops any month run still queued.
 */
#include "accounting/processing/pre_window.h"

#include "accounting/processing/window_parts.h"
#include "common/money.h"
#include "common/months.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/triggers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace talmer {

namespace {

// A month or an account box (`editable`: checked as typed), or a list to choose from.
QComboBox* makeCombo(QWidget* parent, const char* name, bool editable)
{
    auto* box = ui::named(new QComboBox(parent), name);
    if (editable)
        platform::takeTextAsTyped(box);  // an account or a month, checked as typed
    // Lists of thousands of accounts: no measuring of every item.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With AdjustToMinimumContentsLengthWithIcon the width comes from these 15 characters, not
    // from the items.
    box->setMinimumContentsLength(15);
    return box;
}

QLineEdit* makeBox(QWidget* parent, const char* name)
{
    return ui::named(new QLineEdit(parent), name);
}

}  // namespace

PRE::PRE(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), session_(workingFolder)
{
    // With this attribute Qt deletes the window once it closes, and session_ goes with it, so
    // closeEvent is the session's last call.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PRELUCRARE"));
    // The session is loaded before build(), which reads session_.grid() for the grid's model and
    // the account list.
    session_.load();
    build();
    platform::applyAccessibility(this);
}

PRE::~PRE() = default;

void PRE::build()
{
    using ui::makeButton;
    using ui::makeLabel;
    // Made in the order Tab follows; each label names its box.
    combo2_ = makeCombo(this, "Combo2", true);
    text5_ = makeBox(this, "Text5");
    check1_ = ui::named(new QCheckBox(QStringLiteral("DENOMINARE"), this), "Check1");
    label6_ = makeLabel(this, "Label6", QStringLiteral("LUNA CURENTA"), combo2_);
    label5_ = makeLabel(this, "Label5", QStringLiteral("LUNA PRELUARE SOLD"), text5_);
    grid_ = ui::named(new QTableView(this), "Grid1");
    combo1_ = makeCombo(this, "Combo1", true);
    combo3_ = makeCombo(this, "Combo3", true);
    text3_ = makeBox(this, "Text3");
    text4_ = makeBox(this, "Text4");
    label1_ = makeLabel(this, "Label1", QStringLiteral("CONT DEBITOR"), combo1_);
    label2_ = makeLabel(this, "Label2", QStringLiteral("CONT CREDITOR"), combo3_);
    label3_ = makeLabel(this, "Label3", QStringLiteral("SUME"), text3_);
    label4_ = makeLabel(this, "Label4", QStringLiteral("DENUMIRE CONT"), text4_);
    command3_ = makeButton(this, "Command3", QStringLiteral("SCHEMA  INCHIDERE"));
    frame1_ = ui::named(new QGroupBox(QStringLiteral("SELECTEAZA SCHEMA"), this), "Frame1");
    combo4_ = makeCombo(frame1_, "Combo4", false);
    command1_ = makeButton(frame1_, "Command1", QStringLiteral("CLOSE"));
    command2_ = makeButton(this, "Command2", QStringLiteral("CLOSE"));

    auto* layout = new QVBoxLayout(this);

    // Month choice and the previous balance.
    auto* top = new QHBoxLayout;
    combo2_->addItems(common::monthNames(false));
    // The month box starts at the month that previousCalendarMonth finds for today, and the
    // read-only box at the month before that one.
    const common::Month& preselected = common::previousCalendarMonth(QDate::currentDate());
    combo2_->setEditText(QString::fromLatin1(preselected.name));
    text5_->setReadOnly(true);
    text5_->setText(QString::fromLatin1(preselected.previous().name));
    check1_->setToolTip(QStringLiteral("Bifati aici pentru a prelua balanta denominata."));
    top->addWidget(label6_);
    top->addWidget(combo2_);
    top->addWidget(label5_);
    top->addWidget(text5_);
    top->addWidget(check1_);
    top->addStretch();
    layout->addLayout(top);

    // The trial-balance grid over the session's model.
    grid_->setToolTip(QStringLiteral("Click si operatiunea de culegere a datelor incepe."));
    grid_->setModel(&session_.grid());
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    platform::tabMovesFocus(grid_);
    // Column 0 keeps the view's default width; every other column is sized from its width in twips
    // through ui::px.
    for (int column = 1; column < kTrialColumns; ++column)
        grid_->setColumnWidth(column, ui::px(TrialBalance::columnWidthTwips(column)));
    grid_->setStyleSheet(QStringLiteral(
        "QTableView { background-color: rgb(255,224,192);"
        " selection-background-color: rgb(192,255,192); selection-color: black; }"
        "QHeaderView::section { background-color: rgb(0,255,0); }"));
    layout->addWidget(grid_, 1);

    // Manual notes.
    accounts_ = new QStringListModel(this);
    // The accounts shared by both account boxes are copied once from the session grid, in row
    // order.
    QStringList accountList;
    accountList.reserve(session_.grid().accountCount());
    for (int row = 0; row < session_.grid().accountCount(); ++row)
        accountList.append(session_.grid().account(row));
    accounts_->setStringList(accountList);
    for (QComboBox* box : {combo1_, combo3_}) {
        box->setModel(accounts_);
        // With no current index and the text "None", no account is preselected; processMonth is
        // the only code here that enables the boxes.
        box->setCurrentIndex(-1);
        box->setEditText(QStringLiteral("None"));
        box->setEnabled(false);  // locked until a month is processed
    }
    auto* notes = new QGridLayout;
    // Each label goes in row 0 above its box in row 1; the two buttons take columns 4 and 5 of row
    // 1.
    const std::pair<QLabel*, QWidget*> noteColumns[] = {
        {label1_, combo1_}, {label2_, combo3_}, {label3_, text3_}, {label4_, text4_}};
    for (int column = 0; column < 4; ++column) {
        notes->addWidget(noteColumns[column].first, 0, column);
        notes->addWidget(noteColumns[column].second, 1, column);
    }
    // Only the account-name column stretches, so the name box takes the spare width.
    notes->setColumnStretch(3, 1);

    // Closing schemes and the window's own buttons.
    command3_->setFont(platform::windowFont(QStringLiteral("Arial"), 6.75, true));
    command3_->setToolTip(QStringLiteral(
        "Executa inchiderea automata a conturilor stabilite in \"inchidere\"."));
    auto* frameLayout = new QHBoxLayout(frame1_);
    frameLayout->addWidget(combo4_, 1);
    frameLayout->addWidget(command1_);
    // The scheme frame shows only after a press on command3_ and is hidden again by command1_ or
    // once a scheme has run.
    frame1_->hide();
    notes->addWidget(command3_, 1, 4);
    notes->addWidget(command2_, 1, 5);
    layout->addLayout(notes);
    layout->addWidget(frame1_);
    resize(1016, 600);  // fits a 1024x768 screen with its frame

    // Triggers.
    // The scheme list is read once the window is on the screen, the window painting and
    // answering while another program holds the book; again whenever it is activated.
    platform::readOnceOnScreen(
        this, combo2_, [this] { guarded([this] { listSchemes(); }); },
        [this] {
            firstReadDone_ = true;
            if (combo2_->isEnabled())
                combo2_->setFocus();
        });
    // Activations that come before the first read has ended do nothing, so they start no second
    // read of the scheme list.
    platform::onActivated(this, [this] {
        if (firstReadDone_)
            guarded([this] { refreshSchemes(); });
    });
    // Leaving the month box is what starts processing; processMonth decides whether the run may
    // start.
    platform::onFocusLost(combo2_, [this] { guarded([this] { processMonth(); }); });
    for (QComboBox* box : {combo1_, combo3_}) {
        platform::onFocusLost(box, [this, box] { guarded([this, box] { checkAccountBox(box); }); });
        connect(box, &QComboBox::textActivated, this,
                [this](const QString& text) { guarded([this, text] { showAccountName(text); }); });
    }
    connect(grid_, &QTableView::clicked, this, [this] { guarded([this] { gridClicked(); }); });
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { guarded([this] { gridDoubleClicked(); }); });
    // Return in the sums box books a note from both account boxes and the typed amount.
    connect(text3_, &QLineEdit::returnPressed, this, [this] { guarded([this] { bookNote(); }); });
    connect(command3_, &QPushButton::clicked, this, [this] {
        // A list that could not be read when the window was activated (another program held
        // the book) is read again, so that a scheme can be chosen once it lets go.
        if (combo4_->count() == 0)
            guarded([this] { listSchemes(); });
        frame1_->show();
    });
    connect(command1_, &QPushButton::clicked, this, [this] { frame1_->hide(); });
    connect(combo4_, &QComboBox::textActivated, this,
            [this](const QString& name) { guarded([this, name] { runScheme(name); }); });
    connect(command2_, &QPushButton::clicked, this, [this] { close(); });
}

void PRE::guarded(const std::function<void()>& handler)
{
    ui::guarded(QStringLiteral("WARNING"), handler);
}

// Focus goes back to the month box only while it is enabled, which means before a run has started.
void PRE::refreshSchemes()
{
    listSchemes();
    if (combo2_->isEnabled())
        combo2_->setFocus();
}

// Clearing first keeps repeated reads from doubling the list, and index -1 leaves no scheme
// chosen, so only the user's choice runs one.
void PRE::listSchemes()
{
    combo4_->clear();
    combo4_->addItems(session_.schemeNames());
    combo4_->setCurrentIndex(-1);
}

void PRE::processMonth()
{
    // The focus leaves the month box also when CLOSE is pressed: that closes the window
    // and chooses no month. The handler runs queued, so after a quick click the window
    // may already be closing.
    if (runStarted_ || closing_ || command2_->hasFocus())
        return;
    // The flag is set before anything else, so later focus losses return early and each window
    // runs at most one month.
    runStarted_ = true;
    combo2_->setEnabled(false);
    combo1_->setEnabled(true);
    combo3_->setEnabled(true);
    const QString monthText = combo2_->currentText();
    // An unknown month text leaves the previous-month box as it was, and the text still goes to
    // the run as typed.
    if (const common::Month* month = common::findMonth(monthText, false))
        text5_->setText(QString::fromLatin1(month->previous().name));
    const ProcessingSession::RunResult result = session_.run(monthText, check1_->isChecked());
    // Only an Ambiguous or a Declined run closes the window; every other result leaves it open for
    // notes.
    if (result == ProcessingSession::RunResult::Ambiguous ||
        result == ProcessingSession::RunResult::Declined)
        close();
}

void PRE::showAccountName(const QString& account)
{
    QString name;
    // When the account is not in the chart, the name box keeps the name it showed before.
    if (session_.chartName(account, &name))
        text4_->setText(name);
}

void PRE::checkAccountBox(QComboBox* box)
{
    // A null name only checks that the account is in the chart; an unknown one is reset to "None"
    // and reported.
    if (session_.chartName(box->currentText(), nullptr))
        return;
    box->setEditText(QStringLiteral("None"));
    platform::showMessage(QStringLiteral("Numarul contului inscris nu figureaza in planul de conturi"),
                          QStringLiteral("ATENTIE MARE"), platform::MessageIcon::Critical);
}

void PRE::gridClicked()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    QString name;
    // The grid's tooltip becomes the chart name of the clicked row's account, and an account not
    // in the chart leaves the old tooltip.
    if (session_.chartName(session_.grid().account(current.row()), &name))
        grid_->setToolTip(name);
}

void PRE::gridDoubleClicked()
{
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    // The cell's text is copied into the sums box only when LeadingNumber of both account boxes is
    // above zero.
    if (common::LeadingNumber(combo1_->currentText()) > 0 &&
        common::LeadingNumber(combo3_->currentText()) > 0)
        text3_->setText(session_.grid().text(current.row(), current.column()));
}

void PRE::bookNote()
{
    session_.bookNote(combo1_->currentText(), combo3_->currentText(), text3_->text());
}

void PRE::runScheme(const QString& name)
{
    // No scheme runs while the previous-month box is empty.
    if (text5_->text().isEmpty())
        return;
    // The session gets a callback that hides the scheme frame.
    session_.runClosingScheme(name, [this] { frame1_->hide(); });
}

void PRE::closeEvent(QCloseEvent* event)
{
    // Set before finish(), so a month run that is still queued from the focus leaving the month
    // box returns without starting.
    closing_ = true;
    guarded([this] { session_.finish(); });
    event->accept();
}

}  // namespace talmer
