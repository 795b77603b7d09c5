/*
 * Reveals a file by asking the desktop's file manager, over the session bus, to show it selected.
 * A file that does not exist gets its folder opened through QDesktopServices instead, and so does
 * an existing one when the bus call fails.
 */
#include "downloads/FileRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace FileRevealer {

namespace {

void openFolder(const QFileInfo& file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

} // namespace

void reveal(const QFileInfo& file)
{
    if (!file.exists()) {
        openFolder(file);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, which is left empty here.
    call << QStringList{QUrl::fromLocalFile(file.absoluteFilePath()).toString()} << QString();
    // Not waited for: when no file manager answers, the folder is opened instead.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    // The file is captured by value, because reveal has already returned when the reply arrives.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [file](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openFolder(file);
        finished->deleteLater();
    });
}

} // namespace FileRevealer
