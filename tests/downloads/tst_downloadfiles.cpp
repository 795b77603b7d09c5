/*
 * Checks the DownloadFiles helpers as plain functions, each through a data table: the size text, a
 * free file path built with a numbered suffix, the file key read from a URL, the remaining-time
 * estimate, and a proposed name reduced to one file name. uniqueFilePath is the only one that
 * touches disk, and it works against files made in a temporary folder.
 */
#include "downloads/DownloadFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Naming and describing downloaded files.
class TestDownloadFiles : public QObject {
    Q_OBJECT

private slots:
    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Units step at 1024: below it the count is in bytes, then in whole kB, then in MB, each
        // truncated, so 1536 gives 1 kB and 1048575 gives 1023 kB.
        QTest::newRow("zero") << qint64(0) << "0 bytes";
        QTest::newRow("1023") << qint64(1023) << "1023 bytes";
        QTest::newRow("1024") << qint64(1024) << "1 kB";
        QTest::newRow("1536 rounds down") << qint64(1536) << "1 kB";
        QTest::newRow("just under a megabyte") << qint64(1048575) << "1023 kB";
        QTest::newRow("1048576") << qint64(1048576) << "1 MB";
        // 2^32 + 2048 is expected to be cut to 32 bits, which leaves 2048 bytes, shown as 2 kB.
        QTest::newRow("cut to 32 bits") << (qint64(1) << 32) + 2048 << "2 kB";
    }

    void formatSize()
    {
        QFETCH(qint64, bytes);
        QTEST(DownloadFiles::formatSize(bytes), "text");
    }

    void uniqueFilePath_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << "report.pdf"
                              << "report.pdf";
        // The suffix goes before the last dot, and its number rises until the name is free: with
        // a.zip and a(1).zip taken the result is a(2).zip, and archive.tar.gz becomes
        // archive.tar(1).gz.
        QTest::newRow("taken once") << QStringList{"report.pdf"} << "report.pdf"
                                    << "report(1).pdf";
        QTest::newRow("taken twice") << QStringList{"a.zip", "a(1).zip"} << "a.zip"
                                     << "a(2).zip";
        QTest::newRow("last dot") << QStringList{"archive.tar.gz"} << "archive.tar.gz"
                                  << "archive.tar(1).gz";
        // Without a dot, the suffix is appended at the end.
        QTest::newRow("no dot") << QStringList{"README"} << "README"
                                << "README(1)";
    }

    void uniqueFilePath()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& file : existing) {
            QFile created(dir.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        // The pattern's %1 is replaced by the counter.
        const QString path = DownloadFiles::uniqueFilePath(dir.filePath(name), QStringLiteral("(%1)"));
        // cleanPath on both sides keeps the comparison to the path's content rather than its
        // separators.
        QCOMPARE(QDir::cleanPath(path), QDir::cleanPath(dir.filePath(expected)));
    }

    void readFileKey_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("file key") << "http://h/files/a.pdf?filekey=abc&x=1"
                                  << "abc";
        // The key is percent-decoded, so %27 and %20 give a quote and a space.
        QTest::newRow("encoded key") << "http://h/f?filekey=a%27b%20c"
                                     << "a'b c";
        // With a query but no filekey, the whole URL without its query is returned; with no query
        // at all, the result is empty.
        QTest::newRow("other query") << "http://h/files/a.pdf?x=1"
                                     << "http://h/files/a.pdf";
        QTest::newRow("no query") << "http://h/files/a.pdf"
                                  << "";
    }

    void readFileKey()
    {
        QFETCH(QString, url);
        QTEST(DownloadFiles::readFileKey(QUrl(url)), "key");
    }

    void remainingTime_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("minutes");
        // 100 bytes left at 1000 bytes a second is 0.1 s, which is shown as 1 second.
        QTest::newRow("below a second") << qint64(1000) << qint64(900) << 1000.0 << 1.0 << false;
        // 60 s still counts in seconds, while 90 s switches to minutes, and 90 / 60 = 1.5
        // truncates to 1.
        QTest::newRow("a minute is still seconds") << qint64(60000) << qint64(0) << 1000.0 << 60.0 << false;
        QTest::newRow("90 seconds") << qint64(90000) << qint64(0) << 1000.0 << 1.0 << true;
        // 1000000 bytes at 1000 a second is 1000 s, or 16.7 minutes, truncated to 16.
        QTest::newRow("rounded down") << qint64(1000000) << qint64(0) << 1000.0 << 16.0 << true;
    }

    void remainingTime()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, received);
        QFETCH(double, speed);
        const auto time = DownloadFiles::remainingTime(total, received, speed);
        QVERIFY(time);
        QTEST(time->amount, "amount");
        QTEST(time->inMinutes, "minutes");
        // Zero speed gives no estimate.
        QVERIFY(!DownloadFiles::remainingTime(1000, 0, 0.0));
    }

    void safeFileName_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "report.pdf"
                               << "report.pdf";
        // Folder parts are stripped for both slashes and backslashes, so only the last part is
        // kept.
        QTest::newRow("parent folders") << "../../evil.txt"
                                        << "evil.txt";
        QTest::newRow("backslashes") << "a\\b\\c.txt"
                                     << "c.txt";
        // A name of .., an empty name or a name ending in a slash leaves nothing usable, so
        // download is used instead.
        QTest::newRow("dot dot") << ".."
                                 << "download";
        QTest::newRow("empty") << ""
                               << "download";
        QTest::newRow("ends in a slash") << "folder/"
                                         << "download";
    }

    void safeFileName()
    {
        QFETCH(QString, proposed);
        QTEST(DownloadFiles::safeFileName(proposed), "name");
    }
};

QTEST_GUILESS_MAIN(TestDownloadFiles)
#include "tst_downloadfiles.moc"
