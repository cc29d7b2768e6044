/*
 * Builds the named controls of the processing windows and keeps a record grid's view and its model
 * in step. The view's clicks, double clicks and keyboard moves set the model's current row, and
 * showCurrentRow copies that row back to the view. Failures are shown as critical message boxes,
 * and guarded wraps a handler so that a std::exception from it ends in such a box instead of
 * leaving the handler.
 */
#include "accounting/processing/window_parts.h"

#include "accounting/processing/text_pair_grid.h"
#include "common/database_failure.h"

#include "platform/access.h"
#include "platform/keys.h"
#include "platform/messages.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <exception>

namespace talmer::ui {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    // With a null buddy the label is plain text tied to no control.
    if (buddy)
        platform::setLabelFor(label, buddy);
    return label;
}

QTableView* makeRecordGrid(QWidget* parent, TextPairGrid* model)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("Grid1"));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(18);
    platform::tabMovesFocus(view);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [model](const QModelIndex& current) {
                         // The model counts rows from 1 and the view from 0, so view row 0 becomes
                         // model row 1.
                         if (current.isValid())
                             model->setCurrentRow(current.row() + 1);
                     });
    // Connected before any handler of the window, so a double click handler finds the
    // clicked row current.
    QObject::connect(view, &QTableView::doubleClicked, view, [model](const QModelIndex& index) {
        if (index.isValid())
            model->setCurrentRow(index.row() + 1);
    });
    // Enter on a row chooses it as a double click does.
    platform::enterActsAsDoubleClick(view);
    return view;
}

void showCurrentRow(QTableView* view, const TextPairGrid* model, int column)
{
    const int row = model->currentRow();
    // A current row below 1 or past the grid's rows leaves the view as it is.
    if (row < 1 || row > model->gridRows())
        return;
    // Back from the model's 1-based row to the view's 0-based one: row 3 is view row 2.
    const QModelIndex index = model->index(row - 1, column);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
}

void showFailure(const QString& title, const QString& text)
{
    platform::showMessage(text, title, platform::MessageIcon::Critical);
}

void showFailure(const QString& title, const std::exception& failure)
{
    showFailure(title, common::DatabaseFailureText(failure));
}

void guarded(const QString& failureTitle, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        showFailure(failureTitle, e);
    }
}

}  // namespace talmer::ui
