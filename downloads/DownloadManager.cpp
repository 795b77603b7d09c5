/*
 * Runs the downloads dialog. A new web download arrives through download(), gets a unique path in
 * the download folder, a live row at the top and a database record. Rows saved earlier are read
 * back at start, and their widgets are built only as they scroll into view. Row widgets report
 * state changes to updateRow, which copies them into the records and, through scripts run in the
 * page, into the page's list of files. The model keeps the row order; the view shows only the
 * widgets set on it by addRow or placeVisibleRows.
 */
#include "downloads/DownloadManager.h"

#include "app/Settings.h"
#include "app/WebApplication.h"
#include "app/WindowDecoration.h"
#include "browser/PageFileList.h"
#include "downloads/DownloadFiles.h"
#include "downloads/DownloadModel.h"
#include "downloads/DownloadRecords.h"
#include "downloads/DownloadWidget.h"
#include "ui_DownloadDialog.h"
#include "ui_DownloadItem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineDownloadItem>

namespace {

// Pixel height of every row; it is the view's default section size and is also set on each row
// added live.
constexpr int RowHeight = 70;

void runInPage(const QString& script)
{
    // Scripts are dropped when there is no application instance.
    if (auto* application = WebApplication::instance())
        application->excuteJavaScript(script);
}

} // namespace

DownloadManager::DownloadManager(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DownloadDialog>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    decorateWindow(this);
    setWindowTitle(tr("Downloads"));

    ui->downloadsView->setShowGrid(false);
    ui->downloadsView->verticalHeader()->hide();
    ui->downloadsView->horizontalHeader()->hide();
    ui->downloadsView->setAlternatingRowColors(false);
    ui->downloadsView->horizontalHeader()->setStretchLastSection(true);
    ui->downloadsView->verticalHeader()->setDefaultSectionSize(RowHeight);
    // The factory lets the model build a restored row's widget on first use instead of building
    // them all at load time.
    model = new DownloadModel([this](const DownloadModel::RestoredRow& row) { return makeRestoredRow(row); },
                              this);
    ui->downloadsView->setModel(model);
    // Restored rows get their widgets as they come into sight.
    QScrollBar* scrollBar = ui->downloadsView->verticalScrollBar();
    connect(scrollBar, &QScrollBar::valueChanged, this, &DownloadManager::placeVisibleRows);
    connect(scrollBar, &QScrollBar::rangeChanged, this, &DownloadManager::placeVisibleRows);

    connect(ui->cleanupButton, &QPushButton::clicked, this, &DownloadManager::cleanup);
    connect(ui->downloadsView, &QAbstractItemView::doubleClicked, this,
            &DownloadManager::handleDoubleClicked);
    // Loading comes last because it places rows through the model and the view, so both must be
    // set up first.
    loadDownloads();
}

DownloadManager::~DownloadManager() = default;

QString DownloadManager::downloadFolder()
{
    QString folder = Settings::settingValue(
                         QStringLiteral("downloadmanagersetting"), QStringLiteral("defaultDownloadPath"),
                         QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                         .toString();
    // The trailing slash lets callers append a file name directly, as download() does.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void DownloadManager::loadDownloads()
{
    const QSize size = Settings::settingValue(QStringLiteral("downloadmanagersetting"),
                                              QStringLiteral("size"), QSize(560, 370))
                           .toSize();
    // Skips a stored size whose parts are negative, such as an invalid QSize.
    if (size.width() >= 0 && size.height() >= 0)
        resize(size);

    // This runs first, so records carried over from the old settings list appear in the listing
    // below.
    migrateLegacyList();

    const auto records = DownloadRecords::listDownloadRecords();
    QList<DownloadModel::RestoredRow> restored;
    restored.reserve(records.size());
    for (const DownloadRecords::ListedRecord& record : records) {
        // A record with no name or no location can't make a usable row; it is left out of the view
        // but not deleted.
        if (record.filename.isEmpty() || record.location.isEmpty())
            continue;
        // A completed file that no longer exists is marked missing and taken off the page's list,
        // but its row is still shown.
        if (record.fileState == DownloadRecords::Completed && !QFileInfo::exists(record.location)) {
            DownloadRecords::setDownloadState(DownloadRecords::FileMissing, record.filekey);
            runInPage(PageFileList::removedScript(record.filekey));
        }
        // The record stored last is the newest and goes on top.
        restored.prepend({record.filename, record.location, record.filesize, record.filekey});
    }
    if (!restored.isEmpty()) {
        model->prependRestoredRows(restored);
        updateItemCount();
        // Widgets for the first screenful are placed at once, because no scroll signal may follow.
        placeVisibleRows();
    }
    updateCleanupButton();
}

DownloadWidget* DownloadManager::makeRestoredRow(const DownloadModel::RestoredRow& restored)
{
    // Made inside the view, so the style is worked out once and not again when the row moves in.
    auto* row = new DownloadWidget(nullptr, ui->downloadsView->viewport());
    row->file = QFileInfo(restored.location);
    Ui::DownloadItem* form = row->form();
    form->fileNameLabel->setText(restored.filename);
    form->downloadInfoLabel->setText(restored.filesize);
    // Stop is both hidden and disabled: activeDownloadCount counts an enabled stop button as a
    // running download, so a restored row never counts.
    form->stopButton->hide();
    form->stopButton->setEnabled(false);
    form->openButton->setEnabled(true);
    form->openButton->show();
    form->removeButton->setEnabled(true);
    form->removeButton->show();
    form->progressBar->hide();
    row->fileKey = restored.filekey;
    // This is the same connection that live rows get in addRow, so removing a restored row also
    // goes through updateRow.
    connect(row, &DownloadWidget::statusChanged, this, &DownloadManager::updateRow);
    updateRowIcon(row);
    return row;
}

void DownloadManager::placeVisibleRows()
{
    EditTableView* view = ui->downloadsView;
    // rowAt returns -1 when no row lies at that height, for example when the model is empty.
    const int first = view->rowAt(0);
    if (first < 0)
        return;
    int last = view->rowAt(view->viewport()->height() - 1);
    // When the rows end above the bottom of the viewport, every row from the first visible one to
    // the end is in sight.
    if (last < 0)
        last = model->rowCount() - 1;
    for (int i = first; i <= last; ++i) {
        const QModelIndex index = model->index(i, 0);
        // Rows that already have a widget are skipped; rowWidget builds a widget only for a row
        // that lacks one.
        if (!view->indexWidget(index))
            view->setIndexWidget(index, model->rowWidget(i));
    }
}

void DownloadManager::migrateLegacyList()
{
    auto store = Settings::openStore();
    store->beginGroup(QStringLiteral("downloadmanager"));
    const auto key = [](int i, const char* field) -> QString {
        return QStringLiteral("download_%1_").arg(i) + QLatin1String(field);
    };
    // Walks down from filecount - 1 and stops at the first index with no url key; with a filecount
    // of 3 it reads 2, 1 and 0, then stops at -1 when that key is absent.
    for (int i = store->value(QStringLiteral("filecount"), 0).toInt() - 1; store->contains(key(i, "url"));
         --i) {
        const QString url = store->value(key(i, "url")).toString();
        const QString location = store->value(key(i, "location")).toString();
        // An entry that lacks either a url or a location is skipped, not inserted.
        if (!url.isEmpty() && !location.isEmpty()) {
            DownloadRecords::insertDownloadRecord({store->value(key(i, "filekey")).toString(),
                                                   QFileInfo(location).fileName(), url, location,
                                                   store->value(key(i, "filesize")).toString()});
        }
    }
    // An empty key removes everything in the current group, so the old list is migrated only once.
    store->remove(QString());
}

void DownloadManager::download(QWebEngineDownloadItem* item)
{
    // The same item can reach this slot more than once; a repeat of the last id is ignored.
    if (lastDownloadId && *lastDownloadId == item->id())
        return;
    // The id is stored before the state check, so a repeat of an item that is no longer requested
    // is ignored too.
    lastDownloadId = item->id();
    if (item->state() != QWebEngineDownloadItem::DownloadRequested)
        return;

    // Only the last part of the proposed name counts, so the file stays in the download folder.
    const QString name = DownloadFiles::safeFileName(item->downloadFileName());
    // If "report.pdf" already exists the file is saved as "report(1).pdf", then "report(2).pdf",
    // and so on.
    const QString target = DownloadFiles::uniqueFilePath(downloadFolder() + name, QStringLiteral("(%1)"));
    // An empty path means no free name was found, so the download is cancelled.
    if (target.isEmpty()) {
        item->cancel();
        return;
    }
    const QFileInfo targetInfo(target);
    // The folder named in the settings may not exist yet.
    QDir().mkpath(targetInfo.absolutePath());
    item->setDownloadDirectory(targetInfo.absolutePath());
    item->setDownloadFileName(targetInfo.fileName());
    // The directory and file name can be changed only while the item is still requested, so they
    // are set before accept.
    item->accept();

    auto* row = new DownloadWidget(item, this);
    addRow(row);
    // insertDownloadRecord always stores a new record as not completed, with the row's current
    // size text; updateRow changes it later.
    DownloadRecords::insertDownloadRecord({row->fileKey, row->file.fileName(), item->url().toString(),
                                           row->file.filePath(), row->form()->downloadInfoLabel->text()});
    // Brings the dialog forward so each new download is seen.
    raise();
    show();
    activateWindow();
}

void DownloadManager::addRow(DownloadWidget* row)
{
    connect(row, &DownloadWidget::statusChanged, this, &DownloadManager::updateRow);
    model->prependRow(row);
    updateItemCount();
    updateRowIcon(row);
    // The new row is always index 0, so its widget and height are set there directly; restored
    // rows get their widgets in placeVisibleRows.
    ui->downloadsView->setIndexWidget(model->index(0, 0), row);
    ui->downloadsView->setRowHeight(0, RowHeight);
}

void DownloadManager::updateItemCount()
{
    const int count = model->rowCount();
    ui->itemCount->setText(count == 1 ? tr("1 Download") : tr("%1 Downloads").arg(count));
}

void DownloadManager::updateRowIcon(DownloadWidget* row)
{
    if (!iconProvider)
        iconProvider = std::make_unique<QFileIconProvider>();
    QIcon icon = iconProvider->icon(row->file);
    // A file that is still downloading, or that has been deleted, gets the generic file icon.
    if (icon.isNull() || !row->file.exists())
        icon = QIcon(QStringLiteral(":/images/file_48px.png"));
    row->form()->fileIcon->setPixmap(icon.pixmap(icon.actualSize(QSize(32, 32))));
}

int DownloadManager::activeDownloadCount() const
{
    int active = 0;
    // Rows without a widget yet are restored ones, which never run.
    for (int i = 0; i < model->rowCount(); ++i) {
        // existingRowWidget is used so that counting never builds widgets for restored rows.
        const DownloadWidget* row = model->existingRowWidget(i);
        if (row && row->form()->stopButton->isEnabled())
            ++active;
    }
    return active;
}

void DownloadManager::updateCleanupButton()
{
    setUpdatesEnabled(false);
    // Cleanup needs at least one row that is not running: with 3 rows and 1 running it is enabled,
    // with 1 row and 1 running it is not.
    ui->cleanupButton->setEnabled(model->rowCount() - activeDownloadCount() > 0);
    setUpdatesEnabled(true);
}

void DownloadManager::updateRow(int state)
{
    auto* row = qobject_cast<DownloadWidget*>(sender());
    const int position = row ? model->rowOf(row) : -1;
    // A sender that is not a row widget, or a row no longer in the model, gives -1 and is ignored.
    if (position < 0)
        return;
    if (state == DownloadWidget::RowRemoved) {
        // removeRow deletes the widget only later, so row->fileKey can still be read below.
        model->removeRow(position);
        updateItemCount();
        updateCleanupButton();
        DownloadRecords::deleteDownloadRecord(row->fileKey);
        runInPage(PageFileList::removedScript(row->fileKey));
        return;
    }
    const QString sizeText = row->form()->downloadInfoLabel->text();
    // A completed row is stored with its final size text and announced to the page; any other
    // state stores the current progress text as not completed.
    if (state == DownloadWidget::RowCompleted) {
        DownloadRecords::setDownloadSizeAndState(DownloadRecords::Completed, sizeText, row->fileKey);
        runInPage(PageFileList::addedScript(row->fileKey));
    } else {
        DownloadRecords::setDownloadSizeAndState(DownloadRecords::NotCompleted, sizeText, row->fileKey);
    }
    updateRowIcon(row);
    updateCleanupButton();
}

void DownloadManager::cleanup()
{
    if (model->rowCount() == 0)
        return;
    // Removes every row and every record, then clears the page's list of files.
    model->removeRows(0, model->rowCount());
    updateItemCount();
    DownloadRecords::deleteAllDownloadRecords();
    runInPage(PageFileList::clearedScript());
}

void DownloadManager::handleDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // rowWidget builds the widget if a restored row has none yet.
    const DownloadWidget* row = model->rowWidget(index.row());
    if (!row)
        return;
    // If the file no longer exists, its folder is opened instead.
    const QString target = row->file.exists() ? row->file.absoluteFilePath() : row->file.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}
