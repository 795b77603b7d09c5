/*
 * Puts the page of every view on the shared default profile and gives page script two bridge
 * objects over a web channel. It decides where page-opened windows go: an external browser, a new
 * tab of the main window, or the pop manager's current view. It grants media capture only to the
 * main page's host and the service domain, refuses pages with certificate errors, and asks the
 * user for proxy credentials. Profile downloads go to the application's download manager, except
 * one started by WebView's Save image entry, which goes through a save dialog here.
 */
#include "browser/WebPage.h"

#include "app/MainWindow.h"
#include "app/ServiceEndpoints.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/ExternalUrl.h"
#include "browser/PopManager.h"
#include "browser/ProxyDialog.h"
#include "browser/TabWidget.h"
#include "browser/WebScriptExtension.h"
#include "browser/WebView.h"
#include "browser/screenshotscript.h"
#include "downloads/DownloadManager.h"

#include <QAuthenticator>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QWebChannel>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>

WebPage::WebPage(QObject* parent)
    : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent)
    , scriptExtension(new WebScriptExtension(this))
    , screenshotBridge(new screenshotscript(this))
{
    auto* channel = new QWebChannel(this);
    // Page script reaches these objects under exactly these names; renaming one breaks the script
    // that calls it.
    channel->registerObject(QStringLiteral("DurIdevuradaDar10"), scriptExtension);
    channel->registerObject(QStringLiteral("zqscreenshot"), screenshotBridge);
    setWebChannel(channel);

    connect(this, &QWebEnginePage::featurePermissionRequested, this, &WebPage::webFeaturePermissionRequested);
    connect(this, &QWebEnginePage::linkHovered, this, &WebPage::linkHoveredLoad);
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this, &WebPage::proxyAuthenticationRequired);
    // Every WebPage connects to the same shared profile, so each download reaches the handler of
    // every page; see the state check in downloadfile.
    connect(profile(), &QWebEngineProfile::downloadRequested, this, &WebPage::downloadfile);

    cookieStore = profile()->cookieStore();
    // This is connected before loadAllCookies, so cookies already stored reach the application
    // too, not only ones added later.
    if (auto* application = WebApplication::instance())
        connect(cookieStore, &QWebEngineCookieStore::cookieAdded, application, &WebApplication::AddCookie);
    cookieStore->loadAllCookies();
}

QWebEnginePage* WebPage::createWindow(WebWindowType type)
{
    // The target comes from the last hovered link, since the window request itself carries no
    // address. A link with zqopen=browser in its query opens outside, and returning nullptr drops
    // the in-page request.
    const QUrl hovered(hoveredLink);
    if (QUrlQuery(hovered).queryItemValue(QStringLiteral("zqopen")) == QLatin1String("browser")) {
        ExternalUrl::open(hovered);
        return nullptr;
    }
    auto* application = WebApplication::instance();
    if (!application)
        return nullptr;
    if (type == WebBrowserTab && !Settings::isSinglePageMode()) {
        // The settings may have changed since the main window was built without tabs; the
        // page-opened window takes the request then.
        MainWindow* window = application->mainWindow();
        if (window && window->tabs())
            return window->tabs()->createTab(true)->page();
    }
    // Every other request, and a tab request when no tabbed main window exists, is given the pop
    // manager's current view's existing page.
    return application->popManager()->currentWebView()->page();
}

bool WebPage::isMediaCaptureAllowed(const QUrl& origin)
{
    const QString host = origin.host();
    // An origin without a host is denied.
    if (host.isEmpty())
        return false;
    // The host comparison ignores case, scheme and port, so http and https addresses of the main
    // page's host are both allowed.
    const QString mainPageHost = QUrl(Settings::defaultMainPage()).host();
    return host.compare(mainPageHost, Qt::CaseInsensitive) == 0 ||
           isHostWithinDomain(host, ServiceEndpoints::current().serviceDomain);
}

void WebPage::webFeaturePermissionRequested(const QUrl& origin, QWebEnginePage::Feature feature)
{
    switch (feature) {
    case MediaAudioCapture:
    case MediaVideoCapture:
    case MediaAudioVideoCapture:
        setFeaturePermission(origin, feature,
                             isMediaCaptureAllowed(origin) ? PermissionGrantedByUser
                                                           : PermissionDeniedByUser);
        break;
    default:
        // Notifications go through the client's own bridge; the rest stays unanswered.
        break;
    }
}

bool WebPage::certificateError(const QWebEngineCertificateError&)
{
    // Returning false refuses the certificate error, so such a load is aborted in every case.
    return false;
}

void WebPage::linkHoveredLoad(const QString& url)
{
    hoveredLink = url;
}

void WebPage::downloadfile(QWebEngineDownloadItem* download)
{
    // Only a request that is not yet accepted or cancelled is handled. Once another page's handler
    // has done either, the state has moved on and this handler returns.
    if (download->state() != QWebEngineDownloadItem::DownloadRequested)
        return;
    // The flag is set by WebView::downloadImageToDisk just before it triggers the download. It is
    // cleared before the dialog, so the next ordinary download goes to the download manager
    // whatever the user picks.
    if (!WebView::saveImageRequested) {
        if (auto* application = WebApplication::instance())
            application->downloadManager()->download(download);
        return;
    }
    WebView::saveImageRequested = false;

    const QString fileName = download->downloadFileName();
    auto* application = WebApplication::instance();
    const QString proposed =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QLatin1Char('/') + fileName;
    const QString chosen = QFileDialog::getSaveFileName(application ? application->mainWindow() : nullptr,
                                                        tr("Save image as..."), proposed);
    // An empty name means the dialog was closed, and the download is cancelled rather than left
    // pending.
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(chosen);
    // The chosen path is split into a directory and a file name, the two parts the download item
    // takes.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
}

void WebPage::proxyAuthenticationRequired(const QUrl&, QAuthenticator* auth, const QString& proxyHost)
{
    auto* application = WebApplication::instance();
    ProxyDialog dialog(application ? application->mainWindow() : nullptr, proxyHost);
    // Cancel leaves an empty authenticator, which makes the engine give up the proxy
    // authentication.
    if (dialog.exec() == QDialog::Accepted) {
        auth->setUser(dialog.userName());
        auth->setPassword(dialog.password());
    } else {
        *auth = QAuthenticator();
    }
}
