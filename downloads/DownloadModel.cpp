/*
 * Holds the download rows, newest at index 0. Each row pairs an optional widget with the data
 * needed to build one. The dialog adds live rows with prependRow and saved rows with
 * prependRestoredRows. A saved row gets its widget from the factory on the first rowWidget call
 * for it. Removing rows defers deleting their widgets.
 */
#include "downloads/DownloadModel.h"

#include "downloads/DownloadWidget.h"

DownloadModel::DownloadModel(RowFactory makeRestoredRow, QObject* parent)
    : QAbstractListModel(parent)
    , makeRestoredRow(std::move(makeRestoredRow))
{}

int DownloadModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : rows.size();
}

QVariant DownloadModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= rows.size() || role != Qt::ToolTipRole)
        return {};
    // The model supplies only a tooltip; the row widgets show all the content.
    return tr("Double click to open this file");
}

bool DownloadModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid())
        return false;
    // For example, row 2 and count 10 with 5 rows gives last = 4, so rows 4, 3 and 2 are removed;
    // working from the end keeps the lower indexes valid.
    const int last = qMin(row + count, rows.size()) - 1;
    for (int i = last; i >= row && i >= 0; --i) {
        beginRemoveRows(QModelIndex(), i, i);
        const Row removed = rows.takeAt(i);
        endRemoveRows();
        if (removed.widget)
            removed.widget->deleteLater();
    }
    return true;
}

void DownloadModel::prependRow(DownloadWidget* row)
{
    beginInsertRows(QModelIndex(), 0, 0);
    rows.prepend({row, {}});
    endInsertRows();
}

void DownloadModel::prependRestoredRows(const QList<RestoredRow>& restored)
{
    if (restored.isEmpty())
        return;
    QList<Row> added;
    added.reserve(restored.size());
    for (const RestoredRow& row : restored)
        added.append({nullptr, row});
    beginInsertRows(QModelIndex(), 0, added.size() - 1);
    // The whole block is announced as one insertion, however many rows it holds.
    rows = added + rows;
    endInsertRows();
}

DownloadWidget* DownloadModel::rowWidget(int row)
{
    if (row < 0 || row >= rows.size())
        return nullptr;
    Row& entry = rows[row];
    if (!entry.widget)
        entry.widget = makeRestoredRow(entry.restored);
    return entry.widget;
}

DownloadWidget* DownloadModel::existingRowWidget(int row) const
{
    return row >= 0 && row < rows.size() ? rows.at(row).widget : nullptr;
}

int DownloadModel::rowOf(DownloadWidget* row) const
{
    for (int i = 0; i < rows.size(); ++i) {
        // A row without a widget holds null and never matches a real widget.
        if (rows.at(i).widget == row)
            return i;
    }
    return -1;
}
