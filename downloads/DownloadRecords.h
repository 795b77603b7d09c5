#pragma once

#include <QStringList>

// The records of downloaded files in the client's database. Every operation is a no-op while the
// database is closed.
namespace DownloadRecords {

enum FileState { NotCompleted = 0, Completed = 1, FileMissing = 2 };

// Keys of completed downloads, in the database's order; keys shorter than ten characters are not
// announced to pages.
QStringList downloadedKeyList();
// The stored location of the last record with this key, or an empty text.
QString downloadLocation(const QString& filekey);

} // namespace DownloadRecords
