#pragma once

#include <QApplication>
#include <QList>
#include <QNetworkCookie>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>

class DownloadManager;
class MainWindow;
class PopManager;
class QxtGlobalShortcut;
class shootwidget;
class QLocalServer;
class QNetworkCookieJar;
class QWebEngineProfile;

// The client's application object: owns the single-instance guard, the database, the web engine
// set-up, the session-cookie jar and the main windows. Other parts reach it through instance().
class WebApplication final : public QApplication {
    Q_OBJECT

public:
    static constexpr int DelayLoadMs = 3000;
    static constexpr int QuickActionDelayMs = 9000;

    WebApplication(int& argc, char** argv);
    ~WebApplication() override;

    static WebApplication* instance();

    bool isFirstInstance() const { return !localServer.isNull(); }
    // Path of the per-user local socket that guards against a second instance.
    static QString singleInstanceSocketPath();
    static QString databaseFilePath();

    void initWebEngine();
    bool openDatabase();
    void installPageScripts(QWebEngineProfile* profile);
    void applySettings(int mode);
    void applyProxySettings();

    MainWindow* mainWindow();
    // The one downloads dialog, created on first use.
    DownloadManager* downloadManager();
    // The one window for pages that pages open, placed and shown on every call.
    PopManager* popManager();
    void openMessage(const QString& data);
    QNetworkCookieJar* cookieJar() const { return sessionCookieJar; }

    // The page-side font script, or an empty text when the font setting is off.
    static QString fontScriptSource();

public slots:
    MainWindow* newMainWindow();
    // Opens the capture overlays on every screen, unless a capture is open already.
    void launchScreenshot();
    void showDownloadManager();
    void loadOpenSoftware();
    void loadScreenCutShortcut();
    void loadQuickAction();
    // Open-software hotkey: shows a hidden main window, hides a shown one.
    void shortcutActivated(QxtGlobalShortcut* shortcut);
    void excuteJavaScript(const QString& code);
    void loadUrl();
    void delayLoad();
    void createTable();
    void AddCookie(const QNetworkCookie& cookie);

private slots:
    void newLocalSocketConnection();

private:
    void setUpSingleInstanceGuard();
    void installTranslators();
    void applyFontSettings();
    void createScreenshotOverlays();
    void pasteScreenshot(const QPixmap& pixmap);
    void endScreenshot();
    // Registers, re-binds or silences one hotkey as its settings say; a new one is connected to
    // the reaction when there is one.
    void loadHotkey(QxtGlobalShortcut*& hotkey, const QString& enableKey, bool enabledByDefault,
                    const QKeySequence& sequence, const std::function<void()>& reaction);

    QNetworkCookieJar* sessionCookieJar = nullptr;
    QxtGlobalShortcut* openSoftwareHotkey = nullptr;
    QxtGlobalShortcut* screenshotHotkey = nullptr;
    QxtGlobalShortcut* quickActionHotkey = nullptr;
    QPointer<QLocalServer> localServer;
    QList<QPointer<MainWindow>> mainWindows;
    bool screenshotActive = false;
    QList<QPointer<shootwidget>> screenshotOverlays;
    PopManager* pageOpenedWindow = nullptr;
    DownloadManager* downloadsDialog = nullptr;
    QSqlDatabase database;
};
