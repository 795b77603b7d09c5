/*
 * Tests the DownloadRecords functions and DownloadManager's start-up against a real SQLite file,
 * made fresh for each slot in a temporary folder. init removes any settings store file and creates
 * the downloaditem table on the default connection. cleanup closes and removes that connection
 * again so the next init can add it anew. Rows are written with insertDownloadRecord and the set
 * functions. They are then read back through listDownloadRecords, downloadedKeyList and
 * downloadLocation, or through a DownloadManager built afterwards, which restores, migrates and
 * checks the records as it starts.
 */
#include "app/Settings.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadModel.h"
#include "downloads/DownloadRecords.h"
#include "downloads/DownloadWidget.h"
#include "ui_DownloadDialog.h"
#include "ui_DownloadItem.h"

#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace DownloadRecords;

// The records store and how the dialog restores and migrates it, on a real SQLite file.
class TestDownloadStore : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Removing the store file makes each slot start with no legacy download list.
        QFile::remove(Settings::storeFilePath());
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        database.setDatabaseName(dir.filePath(QStringLiteral("quorvana")));
        QFile::remove(database.databaseName());
        QVERIFY(database.open());
        QVERIFY(QSqlQuery().exec(QStringLiteral("CREATE TABLE downloaditem (id integer primary key, filekey "
                                                "varchar(50) DEFAULT '',filename TEXT,url "
                                                "TEXT DEFAULT '',location TEXT DEFAULT '',filesize TEXT "
                                                "DEFAULT '',fileState integer DEFAULT 0)")));
    }

    void cleanup()
    {
        QSqlDatabase::database().close();
        // The handle from database() is a temporary that is already gone, so no open handle is
        // left when the default connection is removed.
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    void completedKeysOnly()
    {
        QVERIFY(downloadedKeyList().isEmpty());
        insertDownloadRecord(
            {QStringLiteral("123456789"), QStringLiteral("a"), {}, QStringLiteral("/a"), {}});
        insertDownloadRecord(
            {QStringLiteral("1234567890"), QStringLiteral("b"), {}, QStringLiteral("/b"), {}});
        insertDownloadRecord(
            {QStringLiteral("still-running-key"), QStringLiteral("c"), {}, QStringLiteral("/c"), {}});
        // Only the record completed with a size through setDownloadSizeAndState is listed; the one
        // marked by setDownloadState alone and the one still running are not.
        setDownloadState(Completed, QStringLiteral("123456789"));
        setDownloadSizeAndState(Completed, QStringLiteral("3 kB"), QStringLiteral("1234567890"));
        QCOMPARE(downloadedKeyList(), QStringList{QStringLiteral("1234567890")});
        // Records are listed in insertion order, so index 1 is the second record, with its stored
        // size.
        QCOMPARE(listDownloadRecords().at(1).filesize, QStringLiteral("3 kB"));
    }

    void locationOfTheLastRecordWithAKey()
    {
        insertDownloadRecord(
            {QStringLiteral("dup-key-0001"), QStringLiteral("a"), {}, QStringLiteral("/first"), {}});
        insertDownloadRecord(
            {QStringLiteral("dup-key-0001"), QStringLiteral("a"), {}, QStringLiteral("/second"), {}});
        // With two records under one key, the location of the later one is returned; after
        // deleting by key none is found, and the result is an empty string.
        QCOMPARE(downloadLocation(QStringLiteral("dup-key-0001")), QStringLiteral("/second"));
        QVERIFY(deleteDownloadRecord(QStringLiteral("dup-key-0001")));
        QCOMPARE(downloadLocation(QStringLiteral("dup-key-0001")), QString());
    }

    void closedDatabaseMakesEveryCallANoOp()
    {
        // With the default connection closed, every store call fails: writes return false and
        // reads come back empty.
        QSqlDatabase::database().close();
        insertDownloadRecord(
            {QStringLiteral("closed-key-01"), QStringLiteral("a"), {}, QStringLiteral("/a"), {}});
        QVERIFY(!deleteAllDownloadRecords());
        QVERIFY(!setDownloadState(Completed, QStringLiteral("closed-key-01")));
        QVERIFY(downloadedKeyList().isEmpty());
        QVERIFY(listDownloadRecords().isEmpty());
        // The dialog still works with rows of its own.
        DownloadManager dialog;
        QCOMPARE(dialog.downloadModel()->rowCount(), 0);
        // With no records read, the label reads "0 Items".
        QCOMPARE(dialog.form()->itemCount->text(), QStringLiteral("0 Items"));
    }

    void legacyListMovesIntoTheStore_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QStringList>("migrated");
        // Legacy entries sit in the downloadmanager group as download_<i>_ keys with a file count
        // of 3. The expected lists show the move walking down from index 2 and stopping at the
        // first missing index, so a gap at 1 leaves only key-2.
        QTest::newRow("all three") << QList<int>{0, 1, 2} << QStringList{"key-2", "key-1", "key-0"};
        QTest::newRow("gap stops the move") << QList<int>{0, 2} << QStringList{"key-2"};
    }

    void legacyListMovesIntoTheStore()
    {
        QFETCH(QList<int>, stored);
        {
            // The inner block limits the store object to these writes, before the dialog is built.
            auto store = Settings::openStore();
            store->beginGroup(QStringLiteral("downloadmanager"));
            store->setValue(QStringLiteral("filecount"), 3);
            for (int i : stored) {
                const QString prefix = QStringLiteral("download_%1_").arg(i);
                store->setValue(prefix + QStringLiteral("url"),
                                QStringLiteral("http://h/f%1?filekey=key-%1").arg(i));
                store->setValue(prefix + QStringLiteral("location"),
                                dir.filePath(QStringLiteral("f%1.txt").arg(i)));
                store->setValue(prefix + QStringLiteral("filesize"), QStringLiteral("%1 kB").arg(i));
                store->setValue(prefix + QStringLiteral("filekey"), QStringLiteral("key-%1").arg(i));
            }
        }
        // Building the dialog runs the migration.
        DownloadManager dialog;
        QStringList keys;
        for (const ListedRecord& record : listDownloadRecords())
            keys << record.filekey;
        QTEST(keys, "migrated");
        auto store = Settings::openStore();
        store->beginGroup(QStringLiteral("downloadmanager"));
        // After the move, the legacy group holds no keys.
        QVERIFY(store->allKeys().isEmpty());
    }

    void restoredRowsKeepOrderAndMarkVanishedFiles()
    {
        QFile present(dir.filePath(QStringLiteral("present.pdf")));
        QVERIFY(present.open(QIODevice::WriteOnly));
        present.close();
        // Both records are marked Completed, but only present.pdf exists on disk.
        insertDownloadRecord(
            {QStringLiteral("old-key-00001"), QStringLiteral("present.pdf"), {}, present.fileName(), {}});
        setDownloadSizeAndState(Completed, QStringLiteral("1 kB-Download Completed"),
                                QStringLiteral("old-key-00001"));
        insertDownloadRecord({QStringLiteral("new-key-00002"),
                              QStringLiteral("gone.zip"),
                              {},
                              dir.filePath(QStringLiteral("gone.zip")),
                              {}});
        setDownloadSizeAndState(Completed, QStringLiteral("2 MB-Download Completed"),
                                QStringLiteral("new-key-00002"));

        DownloadManager dialog;
        DownloadModel* model = dialog.downloadModel();
        // Rows show newest first, so row 0 is gone.zip, inserted later, labelled with its stored
        // size text and shown without a progress bar.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(dialog.form()->itemCount->text(), QStringLiteral("2 Downloads"));
        QCOMPARE(model->rowWidget(0)->form()->fileNameLabel->text(), QStringLiteral("gone.zip"));
        QCOMPARE(model->rowWidget(0)->form()->downloadInfoLabel->text(),
                 QStringLiteral("2 MB-Download Completed"));
        QVERIFY(model->rowWidget(0)->form()->progressBar->isHidden());
        QCOMPARE(model->rowWidget(1)->form()->fileNameLabel->text(), QStringLiteral("present.pdf"));
        QVERIFY(dialog.form()->cleanupButton->isEnabled());
        // The record for the missing file is marked FileMissing and drops out of the list of
        // downloaded keys.
        QCOMPARE(listDownloadRecords().at(1).fileState, int(FileMissing));
        QCOMPARE(downloadedKeyList(), QStringList{QStringLiteral("old-key-00001")});
    }

private:
    // Holds the database file and the files the slots create, and is removed together with the
    // test object.
    QTemporaryDir dir;
};

QTEST_MAIN(TestDownloadStore)
#include "tst_downloadstore.moc"
