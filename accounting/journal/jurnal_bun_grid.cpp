// The journal window's grid: the view over the notes, its current cell, its keys and mouse,
// the rows it highlights and the cell editor laid over the current cell.
#include "accounting/journal/jurnal_bun.h"

#include "accounting/journal/jurnal_bun_parts.h"
#include "common/money.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/twips.h"

#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QValidator>

namespace talmer {

using namespace journalwindow;
using platform::px;
using platform::twipsRect;

void JURNAL_BUN::buildGrid(QValidator* noQuotes)
{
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
    grid1_->viewport()->installEventFilter(this);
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
    cellBox_ = std::make_unique<common::StoredBox>(txtGrid_);
    connect(txtGrid_, &QLineEdit::textChanged, this, [this] { cellEditorChanged(); });
    txtGrid_->setValidator(noQuotes);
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

bool JURNAL_BUN::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == grid1_ && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the open cell editor does not take comes on to the grid. Only the keys that
        // leave the editor act there; any other (Shift, Ctrl, Alt or Caps Lock alone, a
        // function key, a Ctrl or Alt chord the editor has no use for) would reopen the
        // editor over what is being typed, and goes no further.
        if (txtGrid_->isVisible() && !leavesCellEditor(*key))
            return true;
        return gridKey(key);
    }
    if (watched == grid1_->viewport())
        return gridMouse(event);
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

namespace {

// The keys with which the view moves its current cell.
bool movesCurrentCell(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool JURNAL_BUN::leavesCellEditor(const QKeyEvent& event)
{
    if (movesCurrentCell(event.key()))
        return true;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return event.modifiers() & Qt::ControlModifier;  // Ctrl+Tab leaves the grid
    default:
        return false;
    }
}

bool JURNAL_BUN::gridKey(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int row = currentRow();
    const int column = currentColumn();

    if (movesCurrentCell(key)) {
        // The view moves the current cell. An arrow the cell editor passes on (up, down,
        // page) closes the editor first, so that it never stays over a cell left behind.
        if (txtGrid_->isVisible()) {
            hideCellEditor();
            grid1_->setFocus();
        }
        return false;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab moves the current cell; Ctrl+Tab and Ctrl+Shift+Tab leave the grid.
        if (mods & Qt::ControlModifier) {
            // From the open cell editor too: the step is taken from the grid, not from the
            // editor inside it.
            if (txtGrid_->hasFocus()) {
                hideCellEditor();
                grid1_->setFocus();
            }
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
    if (!printable) {
        // Shift, pressed on its own or with a key that types nothing, opens the editor over
        // the cell with its text selected, for the character that follows; any other key
        // that types no character opens nothing.
        if (mods == Qt::ShiftModifier)
            placeCellEditor(false);
        return true;
    }
    if (row < 1)
        return true;
    // The key that opens the editor goes into it as it was typed, over the cell's whole
    // text: an empty cell's and a filled one's alike, with or without a modifier.
    placeCellEditor(false);
    txtGrid_->selectAll();
    txtGrid_->insert(typed);
    return true;
}

bool JURNAL_BUN::gridMouse(QEvent* event)
{
    // The grid highlights one run of rows. A Ctrl+click, which picks single rows elsewhere,
    // would here highlight every row from the last click to this one, and ELIMINA SELECTIA
    // would remove them all: it does nothing, and neither does the drag that follows it.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        ctrlClick_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
        return ctrlClick_;
    case QEvent::MouseMove:
        return ctrlClick_;
    case QEvent::MouseButtonRelease: {
        const bool swallowed = ctrlClick_;
        ctrlClick_ = false;
        return swallowed;
    }
    default:
        return false;
    }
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
    cellBox_->fill(grid_.gridCell(editRow_, editColumn_));
    txtGrid_->blockSignals(false);
    // A typed cell gets its own text back, amounts as money text; a cell that holds its
    // stored value keeps it until the person edits it.
    if (editColumn_ != ColSume || !grid_.amountRefusal(editRow_))
        cellEditorChanged();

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
    const double amount = common::TypedAmountOrLeadingNumber(text);
    if (editColumn_ == ColSume && !common::AmountInRange(amount)) {
        // A cell that already holds such an amount (stored so) keeps it while the editor
        // corrects it; a change that makes one out of an amount within the limit is
        // refused.
        if (!common::AmountInRange(common::TypedAmountOrLeadingNumber(editText_))) {
            editText_ = text;
            return;
        }
        // The cell has followed the text typed so far, an amount nobody meant: it holds
        // again what it held when the editor opened on it, its stored value included.
        txtGrid_->blockSignals(true);
        cellBox_->revert();
        txtGrid_->blockSignals(false);
        editText_ = txtGrid_->text();
        putEditorCell();
        hideCellEditor();
        grid1_->setFocus();
        platform::showMessage(common::AmountRefusedText(text), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
        return;
    }
    editText_ = text;
    putEditorCell();
    grid_.setJournalChanged(true);
}

void JURNAL_BUN::putEditorCell()
{
    const common::StoredCell cell = cellBox_->cell();
    if (editColumn_ == ColSume && !cell.untouched())
        grid_.setCell(editRow_, editColumn_, common::FormatMoney(common::TypedAmountOrLeadingNumber(cell.text())));
    else
        grid_.setCell(editRow_, editColumn_, cell);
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

}  // namespace talmer
