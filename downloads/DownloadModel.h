#pragma once

#include <QAbstractListModel>
#include <QList>
#include <functional>

class DownloadWidget;

// The rows of the downloads dialog, newest first. A live download has its row widget at once; a
// row restored from the store gets its widget only when something needs it (usually the view,
// when the row scrolls into sight), so long lists open quickly.
class DownloadModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct RestoredRow {
        QString filename;
        QString location;
        QString filesize;
        QString filekey;
    };
    using RowFactory = std::function<DownloadWidget*(const RestoredRow&)>;

    explicit DownloadModel(RowFactory makeRestoredRow, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    void prependRow(DownloadWidget* row);
    // Puts restored rows, newest first, above the existing ones in one step.
    void prependRestoredRows(const QList<RestoredRow>& restored);
    // The row's widget, made now if it has none yet.
    DownloadWidget* rowWidget(int row);
    // The row's widget if it has one.
    DownloadWidget* existingRowWidget(int row) const;
    int rowOf(DownloadWidget* row) const;

private:
    struct Row {
        DownloadWidget* widget = nullptr;
        RestoredRow restored;
    };
    QList<Row> rows;
    RowFactory makeRestoredRow;
};
