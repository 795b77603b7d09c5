#pragma once

#include <QString>
#include <optional>

class QUrl;

// Naming and describing downloaded files.
namespace DownloadFiles {

// The path itself when nothing exists there, else the first free name with pattern.arg(i)
// inserted before the last dot (or appended), i = 1, 2, ...
QString uniqueFilePath(const QString& path, const QString& pattern);
// "n bytes", "n kB" or "n MB", the number rounded toward zero; counts beyond 32 bits are cut.
QString formatSize(qint64 bytes);
// The service's key of a file: the "filekey" query item, else the address up to its first "?".
QString readFileKey(const QUrl& url);
struct RemainingTime {
    double amount = 0;
    bool inMinutes = false;
};
// Whole seconds, or whole minutes beyond a minute, never below 1; none before there is a speed.
std::optional<RemainingTime> remainingTime(qint64 total, qint64 received, double bytesPerSecond);
// The last component of a proposed name, never empty, "." or "..".
QString safeFileName(const QString& proposed);

} // namespace DownloadFiles
