#include "accounting/processing/form41.h"

#include "accounting/processing/totalling_list.h"
#include "accounting/processing/window_parts.h"
#include "common/stored_cell.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "platform/triggers.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <exception>
#include <functional>

namespace talmer {

namespace {
using ui::makeButton;
using ui::makeLabel;
using ui::named;
using ui::placed;
using ui::px;


void guarded(const std::function<void()>& handler) { ui::guarded(platform::kAttentionTitle, handler); }
}  // namespace

Form41::Form41(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder), db_(workingFolder + QStringLiteral("/TALMER.MDB"))
{
    setWindowTitle(QStringLiteral("CONTURI DE TOTALIZARE"));
    setFixedSize(px(10800), px(8400));
    buildGrid();
    buildBoxes();
    buildButtons();
    // The window comes up at once, its controls disabled until its list is read.
    platform::readOnceOnScreen(this, combo2_, [this] { readList(); }, [this] { showList(); });
    platform::onActivated(this, [this] {
        if (list_ == ListState::Read)
            combo2_->setFocus();
        else if (list_ == ListState::Failed)
            refuseUnreadList();
    });
    platform::applyAccessibility(this);
}

void Form41::buildGrid()
{
    grid_ = new TotallingGrid(this);
    view_ = ui::makeRecordGrid(this, grid_);
    view_->setColumnWidth(0, px(1500));
    view_->setColumnWidth(1, px(8500));
    view_->setGeometry(px(120), px(120), px(10560), px(5400));
    connect(view_, &QTableView::doubleClicked, this, [this] { bringRowToBoxes(); });
}

void Form41::buildBoxes()
{
    combo2_ = placed(named(new QComboBox(this), "Combo2"), 120, 5920, 1800, 330);
    platform::takeTextAsTyped(combo2_);
    combo2_->setToolTip(QStringLiteral("Noile denumiri se pot vizualiza numai  dupa salvare."));
    placed(makeLabel(this, "Label11", QStringLiteral("CONT"), combo2_), 120, 5640, 1800, 260);
    text8_ = placed(named(new QLineEdit(this), "Text8"), 2040, 5920, 8640, 330);
    placed(makeLabel(this, "Label12", QStringLiteral("DENUMIRE"), text8_), 2040, 5640, 8640, 260);
    // Made before the window's own handlers, so that they find a choice from the list
    // already taken as the accountant's change.
    account_ = std::make_unique<common::StoredBox>(combo2_);
    name_ = std::make_unique<common::StoredBox>(text8_);

    connect(combo2_, &QComboBox::activated, this,
            [this](int index) { chooseAccount(combo2_->itemText(index)); });
    // An apostrophe typed as an account becomes a double quote.
    QLineEdit* comboEdit = combo2_->lineEdit();
    connect(comboEdit, &QLineEdit::textEdited, this, [comboEdit](const QString& text) {
        if (!text.contains(QLatin1Char('\'')))
            return;
        const int cursor = comboEdit->cursorPosition();
        QString replaced = text;
        replaced.replace(QLatin1Char('\''), QLatin1Char('"'));
        comboEdit->setText(replaced);
        comboEdit->setCursorPosition(cursor);
    });
    connect(comboEdit, &QLineEdit::returnPressed, this, [this] { text8_->setFocus(); });
}

void Form41::buildButtons()
{
    auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        return placed(makeButton(this, name, caption), x, y, w, 450);
    };
    QPushButton* add = button("Command10", QStringLiteral("ADAUG"), 120, 6420, 1500);
    QPushButton* modify = button("Command9", QStringLiteral("MODIFIC"), 1740, 6420, 1500);
    QPushButton* remove = button("Command8", QStringLiteral("STERG"), 3360, 6420, 1500);
    QPushButton* insert = button("Command7", QStringLiteral("INSERT"), 4980, 6420, 1500);
    QPushButton* import =
        button("Command1", QStringLiteral("IMPORT TOATE  CONTURILE SINTETICE  "), 6600, 6420, 4080);
    import->setToolTip(QStringLiteral("Rescrie toate conturile inclusiv clasele si grupele"));
    QPushButton* save = button("Command5", QStringLiteral("IESIRE CU SALVARE"), 120, 7200, 4000);
    QPushButton* leave = button("Command6", QStringLiteral("IESIRE FARA SALVARE"), 6680, 7200, 4000);

    auto handle = [this](QPushButton* pressed, void (Form41::*handler)()) {
        connect(pressed, &QPushButton::clicked, this,
                [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    handle(add, &Form41::addRow);
    handle(modify, &Form41::modifyRow);
    handle(insert, &Form41::insertRow);
    connect(remove, &QPushButton::clicked, this, [this] { guarded([&] { grid_->remove(); }); });
    handle(import, &Form41::importList);
    handle(save, &Form41::saveAndClose);
    connect(leave, &QPushButton::clicked, this, [this] { close(); });
    connect(text8_, &QLineEdit::returnPressed, this, [add] { add->setFocus(); });
}

void Form41::readList()
{
    try {
        grid_->load(db_.reopened());
        list_ = ListState::Read;
        fillChoices();
    } catch (const std::exception&) {
        // A database another program holds (after one wait), a missing table or a
        // damaged one: the list was not read, and the empty grid is no list of the
        // book's. The database is let go with the reason kept: a save that comes anyway
        // meets the same failure and stores nothing.
        db_.fail(std::current_exception());
        list_ = ListState::Failed;
    }
}

void Form41::showList()
{
    if (list_ == ListState::Read) {
        combo2_->setEditText(QStringLiteral("Rog selectie!!"));
        combo2_->setFocus();
    } else {
        combo2_->setEditText(QString());
        refuseUnreadList();
    }
}

Form41::~Form41() = default;

void Form41::addRow()
{
    grid_->append(account_->cell(), name_->cell());
    selectCurrentRow();
}

void Form41::modifyRow()
{
    grid_->modify(account_->cell(), name_->cell());
}

void Form41::insertRow()
{
    grid_->insert(account_->cell(), name_->cell());
}

void Form41::bringRowToBoxes()
{
    const PairRow row = grid_->pair(grid_->currentRow());
    account_->fill(row.account);
    name_->fill(row.name);
}

void Form41::refuseUnreadList()
{
    if (refused_)
        return;
    refused_ = true;
    try {
        db_.get();  // throws the failure kept when the list could not be read
    } catch (const std::exception& e) {
        ui::showFailure(platform::kAttentionTitle, e);
    }
    close();
}

void Form41::fillChoices()
{
    platform::fillListKeepingChoice(combo2_, grid_->accountChoices());
}

void Form41::selectCurrentRow()
{
    ui::showCurrentRow(view_, grid_, 0);
}

void Form41::chooseAccount(const QString& text)
{
    const int row = grid_->findAccount(text);
    if (row == 0)
        return;
    // The account chosen is that row's, as it is stored.
    account_->fill(grid_->pair(row).account);
    grid_->setCurrentRow(row);
    // The row becomes the view's current index before the view takes the focus, so that
    // the focus does not move the current row to the first one.
    selectCurrentRow();
    view_->setFocus();
    grid_->mark(row);
}

void Form41::importList()
{
    if (!grid_->importSyntheticList(folder_)) {
        ui::showFailure(platform::kAttentionTitle, QStringLiteral("Fisierul cont_tot.mco nu poate fi citit."));
        return;
    }
    fillChoices();
}

void Form41::saveAndClose()
{
    // Without the book's list there is nothing to store: the kept failure is shown again.
    platform::Database& db = db_.get();
    const TotallingGrid::SavePlan plan = grid_->planSave();
    StoreTotallingRows(db, plan.rows);
    for (const QString& text : plan.duplicates)
        platform::showMessage(text, QStringLiteral("VERIFICARE"),
                              platform::MessageIcon::Information);
    platform::showMessage(QStringLiteral("INREGISTRARE EXECUTATA"), QStringLiteral("VERIFICARE"),
                          platform::MessageIcon::Information);
    close();
}

}  // namespace talmer
