#pragma once

#include <QAbstractListModel>
#include <QList>

class DownloadWidget;

// The rows of the downloads dialog, newest first; each row is a widget the view shows.
class DownloadModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    void prependRow(DownloadWidget* row);
    // Puts rows, newest first, above the existing ones in one step.
    void prependRows(const QList<DownloadWidget*>& newRows);
    DownloadWidget* rowWidget(int row) const { return rows.value(row); }
    int rowOf(DownloadWidget* row) const { return rows.indexOf(row); }

private:
    QList<DownloadWidget*> rows;
};
