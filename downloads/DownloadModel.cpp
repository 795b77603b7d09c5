#include "downloads/DownloadModel.h"

#include "downloads/DownloadWidget.h"

int DownloadModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

QVariant DownloadModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= rows.size() || role != Qt::ToolTipRole)
        return {};
    return tr("Double click to open this file");
}

bool DownloadModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid())
        return false;
    const int last = qMin(row + count, rows.size()) - 1;
    for (int i = last; i >= row && i >= 0; --i) {
        beginRemoveRows(QModelIndex(), i, i);
        DownloadWidget* removed = rows.takeAt(i);
        endRemoveRows();
        removed->deleteLater();
    }
    return true;
}

void DownloadModel::prependRow(DownloadWidget* row)
{
    beginInsertRows(QModelIndex(), 0, 0);
    rows.prepend(row);
    endInsertRows();
}

void DownloadModel::prependRows(const QList<DownloadWidget*>& newRows)
{
    if (newRows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, newRows.size() - 1);
    rows = newRows + rows;
    endInsertRows();
}
