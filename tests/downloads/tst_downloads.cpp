/*
 * Runs real downloads through a signed-in MainWindow against the standin process. It then checks
 * the DownloadManager dialog's rows, the records store through DownloadRecords, the page's own
 * list of downloaded keys, and the D-Bus call that reveals a file. All slots share one window, one
 * download folder and one dialog whose model keeps growing, so they must run in the order written.
 * Row counts such as waitForNewRow(5) include every earlier download, and the later slots remove,
 * restore and finally clear what the earlier ones made. The helpers take rowWidget(0) as the
 * newest row.
 */
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/WebView.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadModel.h"
#include "downloads/DownloadRecords.h"
#include "downloads/DownloadWidget.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"
#include "ui_DownloadDialog.h"
#include "ui_DownloadItem.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace DownloadRecords;

// Stands in for the desktop's file manager on the test session's bus.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Every URI passed to ShowItems, in call order.
    QStringList shown;

public slots:
    // Exported as a D-Bus method through ExportAllSlots in folderButtonRevealsTheFile; the second
    // argument is ignored.
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

// Downloads started from pages of the stand-in, through the client's own dialog.
class TestDownloads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(standin.start());
        // The download folder is set before the window opens, so downloads land in the temporary
        // folder.
        Settings::setSettingValue(QStringLiteral("downloadmanagersetting"),
                                  QStringLiteral("defaultDownloadPath"), folder.path());
        window = TestKit::openMainWindow(standin);
        QVERIFY(window);
        QVERIFY(standin.signIn(view()));
        // After signing in, the test waits until the page's DurIdevuradaDar10 object offers
        // fileIsExist.
        QVERIFY(waitForChannel());
    }

    void clickedFileIsSavedRecordedAndAnnounced()
    {
        // The page flags its file list as ready through a data attribute.
        QVERIFY(TestKit::waitForPageCondition(page(),
                                              QStringLiteral("document.body.dataset.filesReady === '1'")));
        // List items have ids of the form file-<key>, so slice(5) drops the five-character prefix.
        const QString key =
            evaluate(QStringLiteral("document.querySelector('#file-list li').id.slice(5)")).toString();
        const QString name =
            evaluate(QStringLiteral("document.querySelector('#file-list li a.file-name').textContent"))
                .toString();
        QVERIFY(!key.isEmpty());
        // The standin record is cleared so that waitForCalls below sees only the calls made by
        // this click.
        standin.clearRecord();
        evaluate(QStringLiteral("document.querySelector('#file-%1 a.file-name').click(); true").arg(key));

        DownloadWidget* row = waitForNewRow(1);
        QVERIFY(row);
        QTRY_VERIFY_WITH_TIMEOUT(
            row->form()->downloadInfoLabel->text().endsWith(QLatin1String("-Download Completed")), 20000);
        // One row in the dialog is counted as "1 Download".
        QCOMPARE(dialog()->form()->itemCount->text(), QStringLiteral("1 Download"));
        QCOMPARE(row->file.absoluteFilePath(), QFileInfo(folder.filePath(name)).absoluteFilePath());
        QVERIFY(QFileInfo::exists(folder.filePath(name)));
        QCOMPARE(stateOf(key), int(Completed));
        QTRY_VERIFY(pageList().contains(key));
        // The client reports the finished file to the standin through clientEvents.trigger, with
        // fileDownloaded: followed by the key.
        QVERIFY(standin.waitForCalls(QStringLiteral("clientEvents.trigger")).first().at(0).toString() ==
                QStringLiteral("fileDownloaded:") + key);
        // The page marks the file's list item as on disk.
        QTRY_COMPARE(
            evaluate(QStringLiteral("document.getElementById('file-%1').dataset.onDisk").arg(key)).toString(),
            QStringLiteral("1"));
    }

    void sameNameTwiceIsSavedUnderANewName()
    {
        const QString path = QStringLiteral("/__test/file?filekey=twice-key-001&size=5000&name=notes.txt");
        startDownload(path);
        DownloadWidget* first = waitForNewRow(2);
        QTRY_VERIFY_WITH_TIMEOUT(completed(first), 20000);
        // The extra query parameter makes a second, distinct request for the same name, which must
        // be saved as notes(1).txt; its content hash must match what the standin reports for that
        // key and size.
        startDownload(path + QStringLiteral("&again=1"));
        DownloadWidget* second = waitForNewRow(3);
        QTRY_VERIFY_WITH_TIMEOUT(completed(second), 20000);
        QCOMPARE(first->file.fileName(), QStringLiteral("notes.txt"));
        QCOMPARE(second->file.fileName(), QStringLiteral("notes(1).txt"));
        QCOMPARE(sha256(second->file.filePath()), checksum(QStringLiteral("twice-key-001"), 5000));
        QCOMPARE(dialog()->form()->itemCount->text(), QStringLiteral("3 Downloads"));
    }

    void unknownSizeShowsABusyBar()
    {
        startDownload(QStringLiteral("/__test/file?filekey=chunked-key-01&size=400000&chunked=1&slow=1"));
        DownloadWidget* row = waitForNewRow(4);
        QTRY_VERIFY_WITH_TIMEOUT(
            row->form()->downloadInfoLabel->text().contains(QLatin1String("Unknown size")), 10000);
        // A chunked response has no known length, so the bar is busy, with a maximum of 0.
        QCOMPARE(row->form()->progressBar->maximum(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(completed(row), 20000);
    }

    void stoppedDownloadKeepsItsRecordAsNotCompleted()
    {
        // A slow 20000000-byte file leaves time to stop it after some progress.
        startDownload(QStringLiteral("/__test/file?filekey=slow-key-0001&size=20000000&slow=1"));
        DownloadWidget* row = waitForNewRow(5);
        QVERIFY(!dialog()->form()->cleanupButton->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(row->form()->progressBar->value() > 0, 10000);
        row->form()->stopButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(row->form()->downloadInfoLabel->text().endsWith(QLatin1String(" - Stopped")),
                                 10000);
        // 20000000 bytes is about 19.07 MB, which is shown as 19 MB.
        QVERIFY(row->form()->downloadInfoLabel->text().contains(QLatin1String(" of 19 MB")));
        QVERIFY(row->form()->stopButton->isHidden());
        QVERIFY(!row->form()->removeButton->isHidden());
        // A stopped download stays in the store as NotCompleted.
        QCOMPARE(stateOf(QStringLiteral("slow-key-0001")), int(NotCompleted));
    }

    void hostileNamesStayInTheDownloadFolder_data()
    {
        QTest::addColumn<QString>("name");
        // Names are percent-encoded in the URL, so the server sends slashes, backslashes or .. as
        // the file name; the saved file must still sit directly in the download folder.
        QTest::newRow("parent folders") << "..%2F..%2Fevil.txt";
        QTest::newRow("backslashes") << "..%5C..%5Cevil2.txt";
        QTest::newRow("dot dot") << "..";
    }

    void hostileNamesStayInTheDownloadFolder()
    {
        QFETCH(QString, name);
        const int before = model()->rowCount();
        // The row count goes into the key, so each data row asks for a different file.
        startDownload(
            QStringLiteral("/__test/file?filekey=hostile-key-%1&size=100&name=%2").arg(before).arg(name));
        DownloadWidget* row = waitForNewRow(before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(completed(row), 20000);
        QCOMPARE(row->file.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }

    void keyWithQuotesReachesThePageIntact()
    {
        const QString key = QStringLiteral("it's-a-\"key\"-0123456789");
        // The key is percent-encoded for the URL and must come back on the row and in the page
        // list with its quotes unchanged.
        startDownload(QStringLiteral("/__test/file?filekey=%1&size=10")
                          .arg(QString::fromUtf8(QUrl::toPercentEncoding(key))));
        DownloadWidget* row = waitForNewRow(model()->rowCount() + 1);
        QTRY_VERIFY_WITH_TIMEOUT(completed(row), 20000);
        QCOMPARE(row->fileKey, key);
        QTRY_VERIFY(pageList().contains(key));
    }

    void folderButtonRevealsTheFile()
    {
        FakeFileManager fileManager;
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object and service are registered on the session bus so that the open button reaches
        // FakeFileManager; both are removed again at the end.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        DownloadWidget* row = model()->rowWidget(0);
        row->form()->openButton->click();
        // The button asks for the file to be shown as a single file URL.
        QTRY_COMPARE(fileManager.shown,
                     QStringList{QUrl::fromLocalFile(row->file.absoluteFilePath()).toString()});
        bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }

    void removedRowLeavesStoreAndPage()
    {
        DownloadWidget* row = model()->rowWidget(0);
        const QString key = row->fileKey;
        QTRY_VERIFY(pageList().contains(key));
        const int before = model()->rowCount();
        // Removing a row drops its record, so stateOf returns -1, and the page list loses the key.
        row->form()->removeButton->click();
        QCOMPARE(model()->rowCount(), before - 1);
        QCOMPARE(stateOf(key), -1);
        QTRY_VERIFY(!pageList().contains(key));
    }

    void restartRestoresRowsAndNoticesVanishedFiles()
    {
        QStringList labels;
        for (int i = 0; i < model()->rowCount(); ++i)
            labels << model()->rowWidget(i)->form()->fileNameLabel->text();
        DownloadWidget* newestCompleted = nullptr;
        // Rows run newest first, so the first Completed row found is the newest completed
        // download; its file is deleted before the restart.
        for (int i = 0; i < model()->rowCount() && !newestCompleted; ++i) {
            if (stateOf(model()->rowWidget(i)->fileKey) == Completed)
                newestCompleted = model()->rowWidget(i);
        }
        QVERIFY(newestCompleted);
        const QString vanishedKey = newestCompleted->fileKey;
        QVERIFY(QFile::remove(newestCompleted->file.absoluteFilePath()));

        // A second DownloadManager rebuilds its rows from the store in the same order, with
        // progress bars hidden, and marks the record whose file is gone as FileMissing, which also
        // removes its key from the page list.
        DownloadManager restarted;
        QStringList restoredLabels;
        for (int i = 0; i < restarted.downloadModel()->rowCount(); ++i) {
            DownloadWidget* row = restarted.downloadModel()->rowWidget(i);
            restoredLabels << row->form()->fileNameLabel->text();
            QVERIFY(row->form()->progressBar->isHidden());
        }
        QCOMPARE(restoredLabels, labels);
        QCOMPARE(stateOf(vanishedKey), int(FileMissing));
        QTRY_VERIFY(!pageList().contains(vanishedKey));
    }

    void cleanupEmptiesStoreAndPage()
    {
        standin.clearRecord();
        // Cleanup empties the model, the store and the page list; afterwards the page is expected
        // to hold only "1".
        dialog()->form()->cleanupButton->click();
        QCOMPARE(model()->rowCount(), 0);
        QCOMPARE(dialog()->form()->itemCount->text(), QStringLiteral("0 Downloads"));
        QVERIFY(listDownloadRecords().isEmpty());
        QTRY_COMPARE(pageList(), QStringList{QStringLiteral("1")});
    }

private:
    WebView* view() const { return window->currentWebView(); }
    QWebEnginePage* page() const { return view()->page(); }
    // The application's shared DownloadManager, the one that the window's downloads go into.
    static DownloadManager* dialog() { return WebApplication::instance()->downloadManager(); }
    static DownloadModel* model() { return dialog()->downloadModel(); }

    QVariant evaluate(const QString& script) { return TestKit::runJavaScript(page(), script); }
    QStringList pageList() { return evaluate(QStringLiteral("windowsalreadydownload")).toStringList(); }

    bool waitForChannel()
    {
        return TestKit::waitForPageCondition(
            page(), QStringLiteral("typeof DurIdevuradaDar10.fileIsExist === 'function'"));
    }

    void startDownload(const QString& path)
    {
        // The path becomes a JavaScript string literal by being written as a one-item JSON array
        // with the brackets cut off, so that quotes and backslashes in it are escaped:
        // ["/x?name=a"] becomes "/x?name=a". The anchor is clicked and then removed at once.
        evaluate(
            QStringLiteral("var a = document.createElement('a'); a.href = %1; document.body.appendChild(a); "
                           "a.click(); a.remove(); true")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact))
                         .mid(1)
                         .chopped(1)));
    }

    static DownloadWidget* waitForNewRow(int count)
    {
        // Waits up to 15 seconds for at least count rows, then returns the newest row, or nullptr
        // if the count was not reached.
        TestKit::waitUntil(
            [count] {
                return WebApplication::instance()->downloadManager()->downloadModel()->rowCount() >= count;
            },
            15000);
        return model()->rowCount() >= count ? model()->rowWidget(0) : nullptr;
    }

    static bool completed(DownloadWidget* row)
    {
        // The info label ends in -Download Completed once the download has finished.
        return row && row->form()->downloadInfoLabel->text().endsWith(QLatin1String("-Download Completed"));
    }

    static int stateOf(const QString& key)
    {
        // Returns the state of the first record with the key, or -1 when the store has none.
        for (const ListedRecord& record : listDownloadRecords()) {
            if (record.filekey == key)
                return record.fileState;
        }
        return -1;
    }

    // Returns the lowercase hex SHA-256 of the file's content.
    static QByteArray sha256(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }

    QByteArray checksum(const QString& key, int size) const
    {
        // Asks the standin for the SHA-256 of the content it serves for this key and size.
        const QJsonObject answer =
            QJsonDocument::fromJson(
                standin.get(QStringLiteral("/__test/checksum?filekey=%1&size=%2").arg(key).arg(size)))
                .object();
        return answer.value(QStringLiteral("sha256")).toString().toLatin1();
    }

    StandinProcess standin;
    QTemporaryDir folder;
    MainWindow* window = nullptr;
};

QUORVANA_APPLICATION_TEST_MAIN(TestDownloads)
#include "tst_downloads.moc"
