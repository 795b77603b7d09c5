/*
 * Reads and writes the downloaditem table through the default database connection, each call
 * preparing its own statement with named values. Every call goes through run, which checks that
 * the connection is open first. While the database is closed, writes return false and reads return
 * empty results. A record's key links it to a row in the dialog and to the page's list of files;
 * filestate holds a FileState value.
 */
#include "downloads/DownloadRecords.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace DownloadRecords {

namespace {

constexpr int ShortestAnnouncedKey = 10;

bool isStoreOpen()
{
    // Passing false looks the connection up without trying to open it.
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen();
}

// Runs a prepared statement with named values; false when the store is closed or it fails.
bool run(QSqlQuery& query, const QString& statement, const QVector<QPair<QString, QVariant>>& values)
{
    // Rows are read once, front to back; the driver need not keep them for going back.
    query.setForwardOnly(true);
    // If preparing fails, nothing is bound and nothing runs.
    if (!isStoreOpen() || !query.prepare(statement))
        return false;
    for (const auto& value : values)
        query.bindValue(value.first, value.second);
    return query.exec();
}

// Used for statements whose result rows are not needed.
bool run(const QString& statement, const QVector<QPair<QString, QVariant>>& values)
{
    QSqlQuery query;
    return run(query, statement, values);
}

} // namespace

void insertDownloadRecord(const DownloadRecord& record)
{
    // Every new record starts as NotCompleted, and whether the insert succeeded is not reported to
    // the caller.
    run(QStringLiteral("INSERT INTO downloaditem (filekey,filename,url,location,filesize,fileState)VALUES "
                       "(:filekey,:filename,:url,:location,:filesize,:fileState)"),
        {{QStringLiteral(":filekey"), record.filekey},
         {QStringLiteral(":filename"), record.filename},
         {QStringLiteral(":url"), record.url},
         {QStringLiteral(":location"), record.location},
         {QStringLiteral(":filesize"), record.filesize},
         {QStringLiteral(":fileState"), NotCompleted}});
}

bool deleteAllDownloadRecords()
{
    return run(QStringLiteral("delete from downloaditem"), {});
}

bool deleteDownloadRecord(const QString& filekey)
{
    return run(QStringLiteral("delete from downloaditem where filekey=:filekey"),
               {{QStringLiteral(":filekey"), filekey}});
}

bool setDownloadState(int state, const QString& filekey)
{
    return run(QStringLiteral("update downloaditem set fileState=:fileState where filekey=:filekey"),
               {{QStringLiteral(":fileState"), state}, {QStringLiteral(":filekey"), filekey}});
}

bool setDownloadSizeAndState(int state, const QString& filesize, const QString& filekey)
{
    return run(QStringLiteral(
                   "update downloaditem set filesize=:filesize,fileState=:fileState where filekey=:filekey"),
               {{QStringLiteral(":filesize"), filesize},
                {QStringLiteral(":fileState"), state},
                {QStringLiteral(":filekey"), filekey}});
}

QString downloadLocation(const QString& filekey)
{
    QSqlQuery query;
    QString location;
    if (run(query, QStringLiteral("select location from downloaditem where filekey=:filekey;"),
            {{QStringLiteral(":filekey"), filekey}})) {
        // When several records share the key, the last row read wins.
        while (query.next())
            location = query.value(0).toString();
    }
    return location;
}

QStringList downloadedKeyList()
{
    QSqlQuery query;
    QStringList keys;
    if (!run(query, QStringLiteral("select filekey from downloaditem where fileState=:fileState;"),
             {{QStringLiteral(":fileState"), Completed}}))
        return keys;
    while (query.next()) {
        const QString key = query.value(0).toString();
        // Keys under ten characters are dropped; a nine-character key is never returned.
        if (key.size() >= ShortestAnnouncedKey)
            keys << key;
    }
    return keys;
}

QVector<ListedRecord> listDownloadRecords()
{
    QSqlQuery query;
    QVector<ListedRecord> records;
    if (!run(query, QStringLiteral("select filename,location,filesize,filestate,filekey from downloaditem;"),
             {}))
        return records;
    while (query.next()) {
        // The selected columns follow ListedRecord's field order, and filestate is read as an int
        // so it can be compared with FileState.
        records.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toInt(), query.value(4).toString()});
    }
    return records;
}

} // namespace DownloadRecords
