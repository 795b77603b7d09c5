// The downloads' costs that grow with the number of records: the page's start-up list of files
// and opening the downloads dialog with every row restored.
#include "browser/PageFileList.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadRecords.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <benchmark/benchmark.h>

namespace {

// Lives for the whole program: it holds the SQLite file opened in main and is the folder every
// record points to, so restored rows find their location on disk.
QTemporaryDir folder;

// Replaces all rows through the default connection opened in main. The inserts run inside one
// transaction, so 100000 rows are committed once rather than one by one.
void fillStore(int records)
{
    QSqlDatabase database = QSqlDatabase::database();
    QSqlQuery query;
    query.exec(QStringLiteral("delete from downloaditem"));
    database.transaction();
    query.prepare(
        QStringLiteral("INSERT INTO downloaditem (filekey,filename,url,location,filesize,fileState) "
                       "VALUES (:filekey,:filename,:url,:location,:filesize,1)"));
    for (int i = 0; i < records; ++i) {
        // The index in hexadecimal, zero-padded to 24 characters: 255 gives twenty-two zeros
        // followed by ff, so every key is distinct and of equal length.
        const QString key = QStringLiteral("%1").arg(i, 24, 16, QLatin1Char('0'));
        query.bindValue(QStringLiteral(":filekey"), key);
        query.bindValue(QStringLiteral(":filename"), QStringLiteral("file%1.pdf").arg(i));
        query.bindValue(QStringLiteral(":url"),
                        QStringLiteral("http://127.0.0.1/files/file%1.pdf?filekey=%2").arg(i).arg(key));
        // Files that exist, so that restoring does not take the vanished-file path.
        query.bindValue(QStringLiteral(":location"), folder.path());
        // Apart from the index, every row is the same, with fileState 1.
        query.bindValue(QStringLiteral(":filesize"), QStringLiteral("12 MB-Download Completed"));
        query.exec();
    }
    database.commit();
}

void completedKeyListFrom100000Records(benchmark::State& state)
{
    // Filled once, outside the timed loop, so only the key-list query is measured.
    fillStore(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(DownloadRecords::downloadedKeyList());
}

// The key list as the page receives it, inside the channel set-up script.
void pageFileListFrom100000Records(benchmark::State& state)
{
    fillStore(100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(PageFileList::buildChannelPrelude(DownloadRecords::downloadedKeyList()));
}

void downloadsDialogWith10000Rows(benchmark::State& state)
{
    fillStore(10000);
    // A fresh dialog each iteration, so restoring every row is timed each time; hiding the dialog
    // is left out of the timing.
    for (auto _ : state) {
        DownloadManager dialog;
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            state.SkipWithError("the dialog did not show");
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
}

} // namespace

// One iteration per repetition and five repetitions, measured in wall-clock milliseconds.
BENCHMARK(completedKeyListFrom100000Records)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(pageFileListFrom100000Records)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(downloadsDialogWith10000Rows)
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The table is created here with the client's schema, because these benchmarks never construct the
// application object that would create it.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(folder.filePath(QStringLiteral("quorvana")));
    database.open();
    QSqlQuery().exec(QStringLiteral(
        "CREATE TABLE downloaditem (id integer primary key, filekey varchar(50) DEFAULT '',filename TEXT,url "
        "TEXT "
        "DEFAULT '',location TEXT DEFAULT '',filesize TEXT DEFAULT '',fileState integer DEFAULT 0)"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
