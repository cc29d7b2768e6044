/*
 * Shows the chart of accounts in an editable grid, with two boxes for an account and its name and
 * buttons to add, modify, save or close. A double click copies the current row into the boxes.
 * ADAUGA and MODIFICA send the boxes' cells back to the grid once quotes and line breaks are
 * refused. Saving writes the records in chart order, but only when the chart was read whole. Every
 * way of closing ends in closeEvent, which drops blank-named records from the stored chart.
 */
#include "accounting/processing/cont_window.h"

#include "accounting/processing/chart_editor.h"
#include "accounting/processing/window_parts.h"
#include "common/fields.h"
#include "common/stored_cell.h"
#include "platform/access.h"
#include "platform/fonts.h"
#include "platform/messages.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <exception>

namespace talmer {

namespace {
using ui::makeButton;
using ui::makeLabel;
using ui::named;
using ui::placed;
using ui::px;

const char* const kQuoteRefused = "Textul nu poate contine ghilimele sau rand nou.";
const char* const kUnreadChart =
    "Fisierul CONTURI.MCO nu a putut fi citit complet. Planul de conturi nu a fost salvat.";

// Without a text it shows the generic OPERATIUNE ESUATA under the attention title.
void showFailure(const QString& text = QStringLiteral("OPERATIUNE ESUATA"))
{
    ui::showFailure(platform::kAttentionTitle, text);
}
}  // namespace

CONT::CONT(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder)
{
    setWindowTitle(QStringLiteral("CONTURI IN BAZA"));
    setFixedSize(px(10200), px(7800));

    grid_ = new ChartEditorGrid(this);
    try {
        grid_->load(folder_);
    } catch (const std::exception&) {
        // An unreadable chart leaves the grid with its empty addition rows; the save
        // refuses to write it back.
    }

    view_ = ui::makeRecordGrid(this, grid_);
    view_->setColumnWidth(1, px(6500));
    // Fixed pitch: the padded accounts line up.
    view_->setFont(platform::windowFont(QStringLiteral("Courier New"), 9));
    view_->setGeometry(px(120), px(120), px(9960), px(5600));

    text1_ = placed(named(new QLineEdit(this), "Text1"), 120, 6080, 2400, 330);
    placed(makeLabel(this, "Label1", QStringLiteral("Nr.cont"), text1_), 120, 5800, 2400, 260);
    text2_ = placed(named(new QLineEdit(this), "Text2"), 2640, 6080, 5200, 330);
    placed(makeLabel(this, "Label2", QStringLiteral("DENUMIRE"), text2_), 2640, 5800, 5200, 260);
    account_ = std::make_unique<common::StoredBox>(text1_);
    name_ = std::make_unique<common::StoredBox>(text2_);

    QPushButton* add =
        placed(makeButton(this, "Command1", QStringLiteral("ADAUGA")), 7980, 5800, 2100, 420);
    QPushButton* modify =
        placed(makeButton(this, "Command2", QStringLiteral("MODIFICA")), 7980, 6280, 2100, 420);
    QPushButton* save = placed(
        makeButton(this, "Command4", QStringLiteral("SALVEAZA MODIFICARILE")), 120, 6600, 5000, 420);
    QPushButton* close =
        placed(makeButton(this, "Command3", QStringLiteral("CLOSE")), 7980, 6820, 2100, 420);

    connect(add, &QPushButton::clicked, this,
            [this] { ui::guarded(platform::kAttentionTitle, [this] { addRecord(); }); });
    connect(modify, &QPushButton::clicked, this,
            [this] { ui::guarded(platform::kAttentionTitle, [this] { modifyRecord(); }); });
    connect(save, &QPushButton::clicked, this,
            [this] { ui::guarded(platform::kAttentionTitle, [this] { saveAndClose(); }); });
    // CLOSE calls close() directly, so even an unsaved close passes through closeEvent and its
    // drop of blank-named records.
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });

    connect(view_, &QTableView::doubleClicked, this, [this] { bringRowToBoxes(); });

    // Starts the view on the grid's current row, in column 1.
    selectCurrentRow();
    platform::applyAccessibility(this);
}

CONT::~CONT() = default;

void CONT::selectCurrentRow()
{
    ui::showCurrentRow(view_, grid_, 1);
}

PairRow CONT::boxedRow() const
{
    return {account_->cell(), name_->cell()};
}

bool CONT::typedTextsAccepted(const PairRow& row)
{
    // A quote or line break in either text refuses the whole row, and the grid stays as it was.
    if (common::hasQuoteOrBreak(row.account.text()) || common::hasQuoteOrBreak(row.name.text())) {
        platform::showMessage(QString::fromLatin1(kQuoteRefused), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

// Returns true only when the chart was written. Each refusal shows its own message, so callers
// only decide whether to close.
bool CONT::saveRows(int k)
{
    // Checked before any write, so rows from a partly read chart never overwrite the stored one.
    if (!grid_->loadedWhole()) {
        showFailure(QString::fromLatin1(kUnreadChart));
        return false;
    }
    switch (WriteChart(folder_, grid_->recordsInChartOrder(k))) {
    case ChartWriteResult::Written:
        return true;
    case ChartWriteResult::Unsafe:
        // An Unsafe result is told with the same text the boxes use for quotes and line breaks.
        platform::showMessage(QString::fromLatin1(kQuoteRefused), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
        return false;
    case ChartWriteResult::Failed:
        // Failed falls through to the generic failure below, which reports the save as not done.
        break;
    }
    showFailure();
    return false;
}

void CONT::addRecord()
{
    const PairRow row = boxedRow();
    if (!typedTextsAccepted(row))
        return;
    // A successful add selects the new current row and keeps the window open for more.
    if (grid_->add(row)) {
        selectCurrentRow();
        return;
    }
    // No row left for this addition: keep what was added so far and close, so that the
    // next block of additions starts in a fresh visit.
    if (!saveRows(grid_->recordCount()))
        return;
    // Reached only after the save succeeded. A failed save has already shown why, and the window
    // stays open with its additions.
    platform::showMessage(
        QStringLiteral("Au fost retinute conturile adaugate!! Aplicatia permite adaugarea unui "
                       "bloc de maxim 10 conturi odata. Pentru continuare rog reveniti."),
        QStringLiteral("VERIFICARE"), platform::MessageIcon::Information);
    close();
}

void CONT::modifyRecord()
{
    const PairRow row = boxedRow();
    if (!typedTextsAccepted(row))
        return;
    // Unlike an addition, a change is never written here; it waits for SALVEAZA MODIFICARILE.
    grid_->modify(row);
}

void CONT::bringRowToBoxes()
{
    // The row copied is the grid's current row, which the double click has already made current.
    const PairRow row = grid_->pair(grid_->currentRow());
    account_->fill(row.account);
    name_->fill(row.name);
}

void CONT::saveAndClose()
{
    // A failed save leaves the window open, so the edits are not lost.
    if (saveRows(grid_->recordCount()))
        close();
}

void CONT::closeEvent(QCloseEvent* event)
{
    // Every closing drops the records whose name is empty or begins with a blank: this
    // is how an account is deleted.
    try {
        // A Failed result and a thrown exception show the same generic failure.
        if (DropBlankNamedRecords(folder_) == ChartDropResult::Failed)
            showFailure();
    } catch (const std::exception&) {
        showFailure();
    }
    // Accepted in every case, so a failed drop never keeps the window open.
    event->accept();
}

}  // namespace talmer
