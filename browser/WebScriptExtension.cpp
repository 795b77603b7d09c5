/*
 * Carries out what page script asks through the DurIdevuradaDar10 bridge object. Notifications and
 * file opening first require the page's current address to be a service page. A notification is
 * then rate-limited, parsed as a JSON object and shown in a popup, with windows flashed and an
 * unread mark set when the main window is inactive. A file no longer on disk is handed to a script
 * from PageFileList instead. The unread count restores the tray icon once it drops below one.
 */
#include "browser/WebScriptExtension.h"

#include "app/MainWindow.h"
#include "app/ServiceEndpoints.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/PageFileList.h"
#include "browser/Popup.h"
#include "downloads/DownloadRecords.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QWebEnginePage>

WebScriptExtension::WebScriptExtension(QWebEnginePage* page)
    : QObject(page)
    , page(page)
{}

bool WebScriptExtension::isServicePage(const QUrl& url)
{
    // Besides the service domain, only the exact origin of the configured main page counts:
    // scheme, host (ignoring case) and port must all match.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QUrl mainPage(Settings::defaultMainPage());
    const bool sameOrigin = url.scheme() == mainPage.scheme() &&
                            url.host().compare(mainPage.host(), Qt::CaseInsensitive) == 0 &&
                            url.port() == mainPage.port();
    return sameOrigin || isHostWithinDomain(url.host(), ServiceEndpoints::current().serviceDomain);
}

void WebScriptExtension::showNotification(const QString& text)
{
    if (!isServicePage(page->url()))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // A call within 1500 ms of the last accepted one is dropped without moving the interval. If a
    // call was accepted at 0 ms, one at 1000 ms is ignored and one at 1600 ms passes. Because the
    // time starts at construction, a call in the extension's first 1500 ms is dropped too.
    if (now < lastNotificationTime.addMSecs(NotificationIntervalMs))
        return;
    // A rejected text still starts a new interval.
    lastNotificationTime = now;

    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    if (!Settings::generalValue(QStringLiteral("isNotification"), true).toBool())
        return;
    auto* application = WebApplication::instance();
    MainWindow* window = application ? application->mainWindow() : nullptr;
    if (!window || !window->systemTrayIcon())
        return;

    const auto topLevels = QApplication::topLevelWidgets();
    // A duration of 0 makes each top-level window flash until it is activated.
    for (QWidget* topLevel : topLevels)
        QApplication::alert(topLevel, 0);
    auto* popup = new Popup();
    if (!window->isActiveWindow())
        window->showUnreadIndicator();
    const QJsonObject message = document.object();
    popup->showMessage(message.value(QStringLiteral("icon")).toVariant().toString(),
                       message.value(QStringLiteral("title")).toVariant().toString(),
                       message.value(QStringLiteral("content")).toVariant().toString(), text);
}

void WebScriptExtension::openFile(const QString& fileKey)
{
    if (!isServicePage(page->url()))
        return;
    const QString location = DownloadRecords::downloadLocation(fileKey);
    const QFileInfo file(location);
    if (!location.isEmpty() && file.exists()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        return;
    }
    // When the location is empty or the file is missing, the script PageFileList::removedScript
    // builds for the key is run through the application.
    if (auto* application = WebApplication::instance())
        application->excuteJavaScript(PageFileList::removedScript(fileKey));
}

void WebScriptExtension::messageCount(const QString& count)
{
    // Text that is not a number counts as no unread messages.
    if (count.toInt() >= 1)
        return;
    // This is reached for "0", a negative count, or text that is not a number.
    auto* application = WebApplication::instance();
    if (MainWindow* window = application ? application->mainWindow() : nullptr)
        window->restoreTrayIcon();
}
