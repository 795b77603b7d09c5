/*
 * Sets up the client's process-wide state and shared services on top of QApplication. The
 * constructor records the version and claims a per-user local socket, so a second start only pings
 * the first and then leaves. It also loads Chinese translations when the locale asks for them.
 * main then calls initWebEngine, newMainWindow and loadUrl in that order. initWebEngine applies
 * the proxy before any page starts the engine's network context, opens the SQLite download store
 * and installs the page scripts, and loadUrl puts the hotkey and font set-up on timers. Main
 * windows sit in a list whose first entry is the newest, and mainWindow creates one when the list
 * is empty.
 */
#include "app/WebApplication.h"

#include "app/AutoRun.h"
#include "app/BrowserIdentity.h"
#include "app/MainWindow.h"
#include "app/ProxyPassword.h"
#include "app/Settings.h"
#include "browser/JavaScriptString.h"
#include "browser/PageFileList.h"
#include "browser/PopManager.h"
#include "browser/SuperMainMenu.h"
#include "browser/WebView.h"
#include "downloads/DownloadManager.h"
#include "downloads/DownloadRecords.h"
#include "hotkeys/QxtGlobalShortcut.h"
#include "screenshot/shootwidget.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QScreen>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWindow>

namespace {

// Wait, in milliseconds, for a running first instance to accept the probe connection before this
// process treats itself as the first.
constexpr int SecondInstanceConnectTimeoutMs = 500;
// Disk cache ceiling for the default profile: 524288000 bytes is 500 × 1024 × 1024, that is 500
// MiB.
constexpr qint64 HttpCacheMaximumBytes = 524288000;
// Read both by applyFontSettings, for the engine's families and sizes, and by fontScriptSource,
// for the page-side override.
const QString FontsGroup = QStringLiteral("BrowserFonts");

} // namespace

WebApplication::WebApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvana"));
    setApplicationVersion(QStringLiteral("1.9.1"));
    setOrganizationName(QStringLiteral("Quorvana"));
    setOrganizationDomain(QStringLiteral("quorvana.app"));
    // Closing the last window leaves the process running, so the hotkeys stay registered and the
    // hotkey handler can show a hidden main window again.
    setQuitOnLastWindowClosed(false);

    // Written on every start, before the guard runs, so a second start that exits at once still
    // records its version.
    Settings::setGeneralValue(QStringLiteral("appcurrentversion"), applicationVersion());
    // On a second start this returns without creating localServer, which isFirstInstance then
    // reports to main as false.
    setUpSingleInstanceGuard();
    if (Settings::isChineseLocale())
        installTranslators();
}

// Waits for pooled background work before deleting the objects that work may touch. The windows,
// overlays and dialogs are created without a QObject parent and are deleted here by hand; QPointer
// entries whose object is already gone read null, and deleting null does nothing.
WebApplication::~WebApplication()
{
    QThreadPool::globalInstance()->waitForDone();
    delete downloadsDialog;
    for (const QPointer<shootwidget>& overlay : qAsConst(screenshotOverlays))
        delete overlay.data();
    for (const QPointer<MainWindow>& window : qAsConst(mainWindows))
        delete window.data();
    mainWindows.clear();
    delete SuperMainMenu::processWide();
    if (database.isOpen())
        database.close();
    delete pageOpenedWindow;
}

WebApplication* WebApplication::instance()
{
    return qobject_cast<WebApplication*>(QCoreApplication::instance());
}

QString WebApplication::singleInstanceSocketPath()
{
    // A socket in the user's runtime folder, so that other users neither see nor reach it.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') +
           applicationName();
}

// A connection within SecondInstanceConnectTimeoutMs means another instance is listening, so this
// one returns without a server. Otherwise it listens itself. A socket file left behind by a
// crashed run gives AddressInUseError; it is removed with removeServer and the listen is retried
// once. If both attempts fail, localServer still exists, so the process still counts as the first.
void WebApplication::setUpSingleInstanceGuard()
{
    const QString serverName = singleInstanceSocketPath();
    {
        // Scoped so that the probe socket is closed and destroyed before the server is created.
        QLocalSocket socket;
        socket.connectToServer(serverName, QIODevice::ReadWrite);
        if (socket.waitForConnected(SecondInstanceConnectTimeoutMs)) {
            socket.close();
            return;
        }
    }

    localServer = new QLocalServer(this);
    // UserAccessOption limits connections to the same user.
    localServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(localServer, &QLocalServer::newConnection, this, &WebApplication::newLocalSocketConnection);
    if (localServer->listen(serverName))
        return;
    if (localServer->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(serverName);
        if (localServer->listen(serverName))
            return;
    }
    qWarning("Could not create local socket %s.", qPrintable(serverName));
}

// Both catalogs come from built-in resources. A catalog that fails to load is not installed, but
// its translator stays parented to the application.
void WebApplication::installTranslators()
{
    for (const QString& catalog :
         {QStringLiteral(":/resource/qt_zh_CN.qm"), QStringLiteral(":/resource/app_zh_CN.qm")}) {
        auto* translator = new QTranslator(this);
        if (translator->load(catalog))
            installTranslator(translator);
    }
}

// Runs when a second start connects: the connection is deleted unread, and the main window
// (created if there is none) is shown maximised and brought to the front.
void WebApplication::newLocalSocketConnection()
{
    if (!localServer)
        return;
    delete localServer->nextPendingConnection();
    if (MainWindow* window = mainWindow()) {
        window->showMaximized();
        window->activateWindow();
        window->raise();
    }
}

// A file inside the per-user application data folder, with the platform's separators.
QString WebApplication::databaseFilePath()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                    QStringLiteral("/quorvana"));
}

// Registers the default SQLite connection, so a plain QSqlQuery or QSqlDatabase::database()
// elsewhere reaches this file. An existing file is only opened; a missing one goes through
// createTable, which opens it and creates the table. Returns whether the connection ended up open.
bool WebApplication::openDatabase()
{
    const QString path = databaseFilePath();
    // SQLite cannot create its file in a folder that does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(path);
    if (QFileInfo::exists(path))
        database.open();
    else
        createTable();
    return database.isOpen();
}

// Opening makes SQLite create the file. The table check means repeat calls leave an existing
// downloaditem table untouched.
void WebApplication::createTable()
{
    if (!database.open())
        return;
    if (database.tables().contains(QStringLiteral("downloaditem")))
        return;
    QSqlQuery query(database);
    // Failures leave a closed or empty store; the parts that use it meet that quietly.
    query.exec(
        QStringLiteral("CREATE TABLE downloaditem (id integer primary key, filekey varchar(50) DEFAULT "
                       "'',filename TEXT,url TEXT DEFAULT '',location TEXT DEFAULT '',filesize TEXT "
                       "DEFAULT '',fileState integer DEFAULT 0)"));
}

void WebApplication::initWebEngine()
{
    // The engine takes the application proxy when its network context starts, which the first
    // page does; a proxy set after that is not used.
    applyProxySettings();
    openDatabase();

    // Defaults for every page: WebGL, accelerated 2D canvas and plugins are off, while script and
    // script access to the clipboard are on.
    QWebEngineSettings* settings = QWebEngineSettings::defaultSettings();
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    settings->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);

    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    // Accept-Language is derived from the system UI languages, and the user agent from the
    // engine's own agent string plus the client version.
    profile->setHttpAcceptLanguage(BrowserIdentity::acceptLanguage(QLocale::system().uiLanguages()));
    profile->setHttpUserAgent(BrowserIdentity::userAgent(profile->httpUserAgent(), applicationVersion()));
    profile->setHttpCacheMaximumSize(HttpCacheMaximumBytes);
    profile->clearAllVisitedLinks();

    // Scripts sit on the profile, so every page created afterwards receives them; the channel
    // script carries the downloaded-key list as it stands at this moment.
    installPageScripts(profile);
}

// An empty result while enableFontSetting is false tells callers that there is no script.
// Otherwise the result is one assignment of the saved family list, passed through
// JavaScript::stringLiteral rather than pasted in raw.
QString WebApplication::fontScriptSource()
{
    if (!Settings::settingValue(FontsGroup, QStringLiteral("enableFontSetting"), false).toBool())
        return {};
    const QString families =
        Settings::settingValue(FontsGroup, QStringLiteral("currentFontLineEdit"), QString()).toString();
    return QStringLiteral("document.body.style.fontFamily = ") + JavaScript::stringLiteral(families);
}

// The channel prelude runs at DocumentCreation, before the page's own scripts, in top frames only.
// The font script runs Deferred, after the document has loaded, because it sets document.body,
// which does not exist yet at creation.
void WebApplication::installPageScripts(QWebEngineProfile* profile)
{
    QWebEngineScript channelScript;
    channelScript.setName(QStringLiteral("_quorvana_webchannel"));
    channelScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channelScript.setWorldId(QWebEngineScript::MainWorld);
    channelScript.setRunsOnSubFrames(false);
    channelScript.setSourceCode(PageFileList::buildChannelPrelude(DownloadRecords::downloadedKeyList()));
    profile->scripts()->insert(channelScript);

    const QString fontScript = fontScriptSource();
    if (!fontScript.isEmpty()) {
        QWebEngineScript script;
        script.setName(QStringLiteral("_quorvana_font"));
        script.setInjectionPoint(QWebEngineScript::Deferred);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(fontScript);
        profile->scripts()->insert(script);
    }
}

// Keeps only the session cookie and its .sig companion, in a jar created when the first one
// arrives; cookies with any other name are dropped, and cookieJar() returns null until then.
// updateCookie overwrites a stored cookie with the same identity and returns false when none
// matched, in which case insertCookie adds it.
void WebApplication::AddCookie(const QNetworkCookie& cookie)
{
    const QByteArray name = cookie.name();
    if (name != "QUORVANA_SESSIONID" && name != "QUORVANA_SESSIONID.sig")
        return;
    if (!sessionCookieJar)
        sessionCookieJar = new QNetworkCookieJar(this);
    if (!sessionCookieJar->updateCookie(cookie))
        sessionCookieJar->insertCookie(cookie);
}

// UseProxyType picks the mode: 3 means a manual proxy from the Web-Proxy group, 1 means the system
// configuration, and any other value (2 by default) leaves Qt's proxy as it is. For 3, ProxyType 0
// gives HTTP and any other value SOCKS5. The port defaults to 80 and is cut to 16 bits, so 65616
// becomes 80. The password comes from ProxyPassword, not from this group.
void WebApplication::applyProxySettings()
{
    auto store = Settings::openStore();
    store->beginGroup(QStringLiteral("Web-Proxy"));
    const int useProxyType = store->value(QStringLiteral("UseProxyType"), 2).toInt();
    if (useProxyType == 3) {
        const auto type = store->value(QStringLiteral("ProxyType"), 0).toInt() == 0
                              ? QNetworkProxy::HttpProxy
                              : QNetworkProxy::Socks5Proxy;
        QNetworkProxy proxy(type, store->value(QStringLiteral("HostName")).toString(),
                            quint16(store->value(QStringLiteral("Port"), 80).toUInt()),
                            store->value(QStringLiteral("Username")).toString(), ProxyPassword::read());
        QNetworkProxy::setApplicationProxy(proxy);
    } else if (useProxyType == 1) {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // With DefaultProxy as the application proxy, connections consult the system proxy factory
        // enabled just above.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
    }
}

// The start page is loaded only when a window already exists. The rest is deferred:
// applySettings(1) after DelayLoadMs (3 s), and the quick-action hotkey after QuickActionDelayMs
// (9 s).
void WebApplication::loadUrl()
{
    if (!mainWindows.isEmpty()) {
        if (MainWindow* window = mainWindow())
            window->loadStartPage();
    }
    QTimer::singleShot(DelayLoadMs, this, &WebApplication::delayLoad);
    QTimer::singleShot(QuickActionDelayMs, this, &WebApplication::loadQuickAction);
}

// An absent isAutoStart means no choice has been stored yet, so auto-start is turned on; a stored
// choice, either way, is left alone.
void WebApplication::delayLoad()
{
    applySettings(1);
    if (!Settings::hasSetting(QStringLiteral("General-Settings"), QStringLiteral("isAutoStart")))
        AutoRun::setAutoRun(true);
}

// Mode 1 is the start-up call from delayLoad. Any other value also registers the quick-action
// hotkey straight away.
void WebApplication::applySettings(int mode)
{
    loadOpenSoftware();
    loadScreenCutShortcut();
    // At start-up the quick-action hotkey has a timer of its own.
    if (mode != 1)
        loadQuickAction();
    applyFontSettings();
}

void WebApplication::loadHotkey(QxtGlobalShortcut*& hotkey, const QString& enableKey, bool enabledByDefault,
                                const QKeySequence& sequence, const std::function<void()>& reaction)
{
    const bool enabled =
        Settings::settingValue(QStringLiteral("zqglobalshortcut"), enableKey, enabledByDefault).toBool();
    // A disabled hotkey is kept rather than deleted, so enabling it later re-binds the same object
    // along with its connection.
    if (!enabled) {
        if (hotkey)
            hotkey->setDisabled(true);
        return;
    }
    // For an existing hotkey only the sequence and the enabled flag change. The reaction is
    // connected only at creation, so a different reaction passed on a later call is ignored.
    if (hotkey) {
        hotkey->setShortcut(sequence);
        hotkey->setEnabled(true);
        return;
    }
    hotkey = new QxtGlobalShortcut(this);
    if (reaction)
        connect(hotkey, &QxtGlobalShortcut::activated, this, reaction);
    hotkey->setShortcut(sequence);
}

void WebApplication::loadOpenSoftware()
{
    // Enabled by default; its reaction toggles the main window.
    loadHotkey(openSoftwareHotkey, QStringLiteral("enableOpenSoftware"), true,
               Settings::openSoftwareShortcut(), [this] { shortcutActivated(openSoftwareHotkey); });
}

void WebApplication::loadScreenCutShortcut()
{
    loadHotkey(screenshotHotkey, QStringLiteral("enableScreenShortcut"), false,
               Settings::screenshotShortcut(), [this] { launchScreenshot(); });
}

void WebApplication::loadQuickAction()
{
    // The quick switcher connects its toggle to this hotkey once it exists.
    loadHotkey(quickActionHotkey, QStringLiteral("enableQuickAction"), false, Settings::quickActionShortcut(),
               {});
}

// screenshotActive makes further presses do nothing until endScreenshot clears it. The overlays
// are built on the first capture, one for each screen present at that moment, and are then reused.
void WebApplication::launchScreenshot()
{
    if (screenshotActive)
        return;
    screenshotActive = true;
    if (screenshotOverlays.isEmpty())
        createScreenshotOverlays();
    for (const QPointer<shootwidget>& overlay : qAsConst(screenshotOverlays)) {
        // An overlay deleted elsewhere reads null through its QPointer and is skipped.
        if (overlay)
            overlay->startCapture();
    }
}

// Each overlay is a parentless window covering one screen's full geometry. winId() forces the
// native window to exist, so windowHandle() is non-null and can be pinned to that screen before
// the move and the resize.
void WebApplication::createScreenshotOverlays()
{
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        auto* overlay = new shootwidget(nullptr, screen);
        overlay->winId();
        overlay->windowHandle()->setScreen(screen);
        overlay->move(screen->geometry().topLeft());
        overlay->resize(screen->geometry().size());
        connect(overlay, &shootwidget::finishShotPixmap, this, &WebApplication::pasteScreenshot);
        connect(overlay, &shootwidget::cancelScreenShot, this, &WebApplication::endScreenshot);
        screenshotOverlays.append(overlay);
    }
}

// The image always goes to the clipboard. It is pasted only when the newest main window has a
// current view.
void WebApplication::pasteScreenshot(const QPixmap& pixmap)
{
    clipboard()->setPixmap(pixmap);
    MainWindow* newest = mainWindows.isEmpty() ? nullptr : mainWindows.first().data();
    if (WebView* view = newest ? newest->currentWebView() : nullptr) {
        // The page pastes into its focused editor only while the view itself has the focus.
        newest->activateWindow();
        view->setFocus();
        view->triggerPageAction(QWebEnginePage::Paste);
    }
}

// Overlays are hidden, not deleted, so the next capture reuses them.
void WebApplication::endScreenshot()
{
    for (const QPointer<shootwidget>& overlay : qAsConst(screenshotOverlays)) {
        if (overlay)
            overlay->hide();
    }
    screenshotActive = false;
}

void WebApplication::shortcutActivated(QxtGlobalShortcut*)
{
    MainWindow* window = mainWindow();
    if (!window)
        return;
    if (window->isHidden()) {
        window->showMaximized();
        window->raise();
        window->activateWindow();
    } else {
        window->hide();
    }
}

// Each family is read with the engine's current family as fallback, so an unset key keeps what the
// engine has. Sizes default to 15 and 3 pixels.
void WebApplication::applyFontSettings()
{
    QWebEngineSettings* settings = QWebEngineSettings::defaultSettings();
    auto store = Settings::openStore();
    store->beginGroup(FontsGroup);
    const struct {
        const char* key;
        QWebEngineSettings::FontFamily family;
    } families[] = {{"StandardFont", QWebEngineSettings::StandardFont},
                    {"FantasyFont", QWebEngineSettings::FantasyFont},
                    {"SansSerifFont", QWebEngineSettings::SansSerifFont},
                    {"SerifFont", QWebEngineSettings::SerifFont}};
    for (const auto& entry : families) {
        settings->setFontFamily(
            entry.family,
            store->value(QLatin1String(entry.key), settings->fontFamily(entry.family)).toString());
    }
    settings->setFontSize(QWebEngineSettings::DefaultFontSize,
                          store->value(QStringLiteral("DefaultFontSize"), 15).toInt());
    settings->setFontSize(QWebEngineSettings::MinimumFontSize,
                          store->value(QStringLiteral("MinimumFontSize"), 3).toInt());
    store->endGroup();

    // When the page-side override is on, it also runs in the newest main window (created if there
    // is none), so open pages take the font now; pages created later get it from the installed
    // script.
    const QString fontScript = fontScriptSource();
    if (fontScript.isEmpty())
        return;
    MainWindow* newest = mainWindows.isEmpty() ? nullptr : mainWindows.first().data();
    if (!newest)
        newest = newMainWindow();
    newest->runJavaScript(fontScript);
}

// New windows go to the front of the list, which mainWindow, pasteScreenshot and applyFontSettings
// treat as the current window.
MainWindow* WebApplication::newMainWindow()
{
    auto* window = new MainWindow();
    mainWindows.prepend(window);
    window->show();
    return window;
}

DownloadManager* WebApplication::downloadManager()
{
    if (!downloadsDialog)
        downloadsDialog = new DownloadManager();
    return downloadsDialog;
}

void WebApplication::showDownloadManager()
{
    DownloadManager* dialog = downloadManager();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

PopManager* WebApplication::popManager()
{
    if (!pageOpenedWindow)
        pageOpenedWindow = new PopManager();
    pageOpenedWindow->showCentered();
    return pageOpenedWindow;
}

// Creates a window when the list is empty. The front entry is a QPointer, so it reads null once
// that window has been destroyed, which is why callers test the result.
MainWindow* WebApplication::mainWindow()
{
    if (mainWindows.isEmpty())
        newMainWindow();
    return mainWindows.first().data();
}

void WebApplication::excuteJavaScript(const QString& code)
{
    if (MainWindow* window = mainWindow())
        window->runJavaScript(code);
}

// A minimised window is restored, any other one is shown. data reaches the page handler quoted by
// JavaScript::stringLiteral, and the tray icon is then restored.
void WebApplication::openMessage(const QString& data)
{
    MainWindow* window = mainWindow();
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->activateWindow();
    window->raise();
    window->runJavaScript(QStringLiteral("zqClientHandlers.gotoMessage(") + JavaScript::stringLiteral(data) +
                          QLatin1Char(')'));
    window->restoreTrayIcon();
}
