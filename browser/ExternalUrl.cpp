/*
 * Lets through only valid URLs whose scheme, compared without case, is http, https or mailto, and
 * only those reach the desktop's URL handler.
 */
#include "browser/ExternalUrl.h"

#include <QDesktopServices>
#include <QUrl>

namespace ExternalUrl {

bool isAllowed(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool open(const QUrl& url)
{
    if (!isAllowed(url))
        return false;
    QDesktopServices::openUrl(url);
    return true;
}

} // namespace ExternalUrl
