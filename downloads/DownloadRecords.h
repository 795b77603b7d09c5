#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The records of downloaded files in the client's database. Every operation is a no-op (false or
// empty) while the database is closed.
namespace DownloadRecords {

enum FileState { NotCompleted = 0, Completed = 1, FileMissing = 2 };

struct DownloadRecord {
    QString filekey;
    QString filename;
    QString url;
    QString location;
    QString filesize;
};

struct ListedRecord {
    QString filename;
    QString location;
    QString filesize;
    int fileState = NotCompleted;
    QString filekey;
};

void insertDownloadRecord(const DownloadRecord& record);
bool deleteAllDownloadRecords();
bool deleteDownloadRecord(const QString& filekey);
bool setDownloadState(int state, const QString& filekey);
bool setDownloadSizeAndState(int state, const QString& filesize, const QString& filekey);
// The stored location of the last record with this key, or an empty text.
QString downloadLocation(const QString& filekey);
// Keys of completed downloads, in the database's order; keys shorter than ten characters are not
// announced to pages.
QStringList downloadedKeyList();
// Every record, in the database's order.
QVector<ListedRecord> listDownloadRecords();

} // namespace DownloadRecords
