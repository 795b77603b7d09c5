#include "downloads/DownloadRecords.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace DownloadRecords {

namespace {

constexpr int ShortestAnnouncedKey = 10;

bool isStoreOpen()
{
    return QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen();
}

} // namespace

QStringList downloadedKeyList()
{
    QStringList keys;
    if (!isStoreOpen())
        return keys;
    QSqlQuery query;
    query.prepare(QStringLiteral("select filekey from downloaditem where fileState=:fileState;"));
    query.bindValue(QStringLiteral(":fileState"), Completed);
    if (!query.exec())
        return keys;
    while (query.next()) {
        const QString key = query.value(0).toString();
        if (key.size() >= ShortestAnnouncedKey)
            keys << key;
    }
    return keys;
}

QString downloadLocation(const QString& filekey)
{
    if (!isStoreOpen())
        return {};
    QSqlQuery query;
    query.prepare(QStringLiteral("select location from downloaditem where filekey=:filekey;"));
    query.bindValue(QStringLiteral(":filekey"), filekey);
    QString location;
    if (query.exec()) {
        while (query.next())
            location = query.value(0).toString();
    }
    return location;
}

} // namespace DownloadRecords
