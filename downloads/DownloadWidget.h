/*
 * Declares the download row widget. fileKey and file are public, and readFileKey sets them from a
 * live item. statusChanged carries a Status value as an int. form() hands out the generated form,
 * which the widget owns through ui.
 */
#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QWidget>
#include <memory>

class QWebEngineDownloadItem;

namespace Ui {
class DownloadItem;
}

// One row of the downloads dialog: follows a live download, or shows one restored from the store.
class DownloadWidget : public QWidget {
    Q_OBJECT

public:
    enum Status { RowRemoved = 1, RowStopped = 2, RowCompleted = 3 };

    DownloadWidget(QWebEngineDownloadItem* download, QWidget* parent = nullptr);
    ~DownloadWidget() override;

    Ui::DownloadItem* form() const { return ui.get(); }
    QString fileKey;
    QFileInfo file;

signals:
    void statusChanged(int state);

public slots:
    void stop();
    void open();
    void remove();
    void httpFinished();
    void updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes);

private:
    void attachDownload();
    void readFileKey();
    void updateInfoLabel();
    void markCompleted();
    QString endedText(const QString& pattern) const;

    std::unique_ptr<Ui::DownloadItem> ui;
    // This field is the only place the received count survives when the bar shows a busy state.
    qint64 bytesReceived = 0;
    QElapsedTimer downloadTime;
    QWebEngineDownloadItem* downloadItem = nullptr;
};
