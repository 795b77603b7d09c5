/*
 * A frameless table view with no focus policy that deletes rows from whatever model it shows.
 * Delete or Backspace removes the current row and makes the row that took its place current, or
 * the one before it at the end. removeAll drops every row under the root index.
 */
#include "downloads/EditTableView.h"

#include <QKeyEvent>

EditTableView::EditTableView(QWidget* parent)
    : QTableView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
}

void EditTableView::keyPressEvent(QKeyEvent* event)
{
    if (model() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        removeOne();
        return;
    }
    QTableView::keyPressEvent(event);
}

void EditTableView::removeOne()
{
    if (!model())
        return;
    const int row = currentIndex().row();
    if (row < 0)
        return;
    model()->removeRow(row, rootIndex());
    // For example, removing row 4 of 5 leaves 4 rows, so row 3 becomes current. When the only row
    // goes, next is -1, the index is invalid and nothing is selected.
    const int next = row < model()->rowCount(rootIndex()) ? row : row - 1;
    const QModelIndex index = model()->index(next, 0, rootIndex());
    if (index.isValid())
        selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows);
}

void EditTableView::removeAll()
{
    if (model())
        model()->removeRows(0, model()->rowCount(rootIndex()), rootIndex());
}
