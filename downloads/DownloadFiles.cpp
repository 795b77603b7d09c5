/*
 * Stateless helpers for downloads: a free file path, a safe base name, a size label, a
 * remaining-time estimate and a file key read from an address.
 */
#include "downloads/DownloadFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>

namespace DownloadFiles {

QString uniqueFilePath(const QString& path, const QString& pattern)
{
    const QFileInfo info(path);
    // A dangling symlink reports that it does not exist, so it is checked too, and its name is
    // never reused.
    if (!info.exists() && !info.isSymLink())
        return path;
    const QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    for (int i = 1; i > 0; ++i) {
        const QString mark = pattern.arg(i);
        const QString candidate =
            dot == -1 ? QString(name + mark) : QString(name.left(dot) + mark + name.mid(dot));
        const QFileInfo candidateInfo(dir, candidate);
        if (!candidateInfo.exists() && !candidateInfo.isSymLink())
            return candidateInfo.absoluteFilePath();
    }
    return {};
}

QString formatSize(qint64 bytes)
{
    const qint32 n = qint32(bytes);
    if (n < 1024)
        return QStringLiteral("%1 %2").arg(n).arg(QStringLiteral("bytes"));
    if (n < 1048576)
        return QStringLiteral("%1 %2").arg(n / 1024).arg(QStringLiteral("kB"));
    return QStringLiteral("%1 %2").arg(n / 1048576).arg(QStringLiteral("MB"));
}

QString readFileKey(const QUrl& url)
{
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("filekey")))
        return query.queryItemValue(QStringLiteral("filekey"), QUrl::FullyDecoded);
    const QStringList parts = url.toString().split(QLatin1Char('?'));
    return parts.size() > 1 ? parts.first() : QString();
}

std::optional<RemainingTime> remainingTime(qint64 total, qint64 received, double bytesPerSecond)
{
    double remaining = (total - received) / bytesPerSecond;
    // A zero speed divides to infinity, or to NaN when nothing is left, so no estimate is given.
    if (!std::isfinite(remaining))
        return std::nullopt;
    RemainingTime time;
    if (remaining > 60) {
        remaining /= 60;
        time.inMinutes = true;
    }
    // For example, 9,000,000 bytes left at 50,000 per second is 180 seconds, shown as 3 minutes;
    // 0.4 seconds floors to 0 and is raised to 1.
    time.amount = qMax(1.0, std::floor(remaining));
    return time;
}

QString safeFileName(const QString& proposed)
{
    QString name = proposed;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "a\\b/c.txt" becomes "c.txt"; a name that ends in a separator leaves an empty last section
    // and falls back to "download".
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("download");
    return name;
}

} // namespace DownloadFiles
