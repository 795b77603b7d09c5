#pragma once

#include "downloads/DownloadModel.h"

#include <QDialog>
#include <memory>
#include <optional>

class DownloadWidget;
class QFileIconProvider;
class QWebEngineDownloadItem;

namespace Ui {
class DownloadDialog;
}

// The downloads dialog: saves every download of the browser under a unique name in the download
// folder, lists them newest first, records them, and keeps the page's list of files current.
class DownloadManager : public QDialog {
    Q_OBJECT

public:
    explicit DownloadManager(QWidget* parent = nullptr);
    ~DownloadManager() override;

    DownloadModel* downloadModel() const { return model; }
    Ui::DownloadDialog* form() const { return ui.get(); }
    // The download folder the settings name, ending in "/".
    static QString downloadFolder();

public slots:
    void download(QWebEngineDownloadItem* download);
    void cleanup();
    void updateRow(int state);
    void handleDoubleClicked(const QModelIndex& index);

private:
    void loadDownloads();
    void migrateLegacyList();
    void addRow(DownloadWidget* row);
    DownloadWidget* makeRestoredRow(const DownloadModel::RestoredRow& restored);
    void placeVisibleRows();
    void updateItemCount();
    void updateRowIcon(DownloadWidget* row);
    void updateCleanupButton();
    int activeDownloadCount() const;

    std::unique_ptr<Ui::DownloadDialog> ui;
    DownloadModel* model = nullptr;
    std::unique_ptr<QFileIconProvider> iconProvider;
    std::optional<quint32> lastDownloadId;
};
