/*
 * Drives one download row. With a download item, attachDownload reads the target file and key,
 * connects the item's progress and finished signals, clears the label and starts the timer that
 * speed is measured against. Progress updates the bar and the info label. When the item finishes,
 * the row is set from the item's final state and reported through statusChanged. The stop, open
 * and remove buttons cancel the item, reveal the file, or hand the row's removal to whoever
 * listens.
 */
#include "downloads/DownloadWidget.h"

#include "downloads/DownloadFiles.h"
#include "downloads/FileRevealer.h"
#include "ui_DownloadItem.h"

#include <QDir>
#include <QUrl>
#include <QWebEngineDownloadItem>

using DownloadFiles::formatSize;

DownloadWidget::DownloadWidget(QWebEngineDownloadItem* download, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DownloadItem>())
    , downloadItem(download)
{
    // setupUi has to run first, because the form's buttons exist only after it.
    ui->setupUi(this);
    // The open button is shown only by markCompleted, so a file can be revealed only once its
    // download has completed.
    ui->openButton->hide();
    connect(ui->stopButton, &QPushButton::clicked, this, &DownloadWidget::stop);
    connect(ui->openButton, &QPushButton::clicked, this, &DownloadWidget::open);
    connect(ui->removeButton, &QPushButton::clicked, this, &DownloadWidget::remove);
    // A null item means no live download. No signals are connected and the labels keep the form's
    // defaults. fileKey and file stay empty unless they are set from outside, since both are
    // public.
    if (downloadItem)
        attachDownload();
}

DownloadWidget::~DownloadWidget() = default;

void DownloadWidget::attachDownload()
{
    readFileKey();
    connect(downloadItem, &QWebEngineDownloadItem::downloadProgress, this,
            &DownloadWidget::updateDataReadProgress);
    connect(downloadItem, &QWebEngineDownloadItem::finished, this, &DownloadWidget::httpFinished);
    ui->downloadInfoLabel->clear();
    ui->progressBar->setValue(0);
    // The timer is started last, so elapsed time in updateInfoLabel counts from when the row began
    // following the item.
    downloadTime.start();
}

void DownloadWidget::readFileKey()
{
    file = QFileInfo(QDir(downloadItem->downloadDirectory()).filePath(downloadItem->downloadFileName()));
    fileKey = DownloadFiles::readFileKey(downloadItem->url());
    ui->fileNameLabel->setText(file.fileName());
}

void DownloadWidget::updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    // The count is kept apart from the bar, because the bar's value is forced to 0 while the total
    // is unknown.
    bytesReceived = bytesRead;
    // The engine reports an unknown size as 0 rather than -1: a busy bar either way.
    if (totalBytes <= 0) {
        ui->progressBar->setValue(0);
        ui->progressBar->setMaximum(0);
    } else {
        ui->progressBar->setMaximum(int(totalBytes));
        ui->progressBar->setValue(int(bytesRead));
    }
    updateInfoLabel();
}

void DownloadWidget::updateInfoLabel()
{
    // The total is read back from the bar. A value of 0 means the size is unknown, because
    // updateDataReadProgress sets a 0 maximum in that case.
    const qint64 total = ui->progressBar->maximum();
    // Speed is bytes per second since attachDownload. The floor of 1 ms avoids a division by zero
    // on the first report. For example, 2,000,000 bytes after 4,000 ms give 500,000 bytes per
    // second.
    const double speed = bytesReceived * 1000.0 / qMax<qint64>(1, downloadTime.elapsed());
    const auto remaining = DownloadFiles::remainingTime(total, bytesReceived, speed);

    QString timePart;
    QString totalText = tr("Unknown size");
    if (total != 0) {
        totalText = formatSize(total);
        if (remaining) {
            timePart = tr("- %4 %5 remaining")
                           .arg(remaining->amount)
                           .arg(remaining->inMinutes ? tr("minutes") : tr("seconds"));
        }
    }
    // QString::arg fills the lowest-numbered placeholder first. The four values therefore land in
    // %1 received, %2 total, %3 speed and %4 the remaining-time part, which may be empty.
    ui->downloadInfoLabel->setText(tr("%3/s - %1 of %2 %4")
                                       .arg(formatSize(bytesReceived))
                                       .arg(totalText)
                                       .arg(formatSize(qint64(speed)))
                                       .arg(timePart));
}

QString DownloadWidget::endedText(const QString& pattern) const
{
    // %1 gets the bytes received and %2 the bar's maximum, which stays 0 when the size never
    // became known.
    return pattern.arg(formatSize(bytesReceived)).arg(formatSize(ui->progressBar->maximum()));
}

void DownloadWidget::httpFinished()
{
    switch (downloadItem->state()) {
    case QWebEngineDownloadItem::DownloadCompleted:
        markCompleted();
        emit statusChanged(RowCompleted);
        break;
    case QWebEngineDownloadItem::DownloadCancelled:
        ui->downloadInfoLabel->setText(endedText(tr("%1 of %2 - Stopped")));
        emit statusChanged(RowStopped);
        break;
    case QWebEngineDownloadItem::DownloadInterrupted:
        ui->downloadInfoLabel->setText(endedText(tr("%1 of %2 - interrupted")));
        emit statusChanged(RowStopped);
        break;
    // Any other state, such as one still in progress, leaves the row as it is.
    default:
        break;
    }
}

void DownloadWidget::markCompleted()
{
    ui->downloadInfoLabel->setText(formatSize(bytesReceived) + QLatin1Char('-') + tr("Download Completed"));
    ui->openButton->setEnabled(true);
    ui->openButton->show();
    ui->removeButton->setEnabled(true);
    ui->removeButton->show();
    ui->progressBar->setEnabled(false);
    ui->progressBar->hide();
    ui->stopButton->setEnabled(false);
    ui->stopButton->hide();
}

void DownloadWidget::stop()
{
    // Updates are held off so that stop being swapped for remove shows in a single repaint.
    setUpdatesEnabled(false);
    ui->stopButton->setEnabled(false);
    ui->stopButton->hide();
    ui->removeButton->setEnabled(true);
    ui->removeButton->show();
    setUpdatesEnabled(true);
    // The Stopped label and RowStopped are set only by httpFinished, not here.
    if (downloadItem)
        downloadItem->cancel();
}

void DownloadWidget::open()
{
    FileRevealer::reveal(file);
}

void DownloadWidget::remove()
{
    emit statusChanged(RowRemoved);
}
