#pragma once

#include <QApplication>
#include <QList>
#include <QNetworkCookie>
#include <QPointer>
#include <QSqlDatabase>

class MainWindow;
class PopManager;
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
    // The one window for pages that pages open, placed and shown on every call.
    PopManager* popManager();
    void openMessage(const QString& data);
    QNetworkCookieJar* cookieJar() const { return sessionCookieJar; }
    bool isDatabaseOpen() const;

    // The page-side font script, or an empty text when the font setting is off.
    static QString fontScriptSource();

public slots:
    MainWindow* newMainWindow();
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

    QNetworkCookieJar* sessionCookieJar = nullptr;
    QPointer<QLocalServer> localServer;
    QList<QPointer<MainWindow>> mainWindows;
    PopManager* pageOpenedWindow = nullptr;
    QSqlDatabase database;
};
