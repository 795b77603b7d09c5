#pragma once

#include <QWebEnginePage>

class QAuthenticator;
class QWebEngineCookieStore;
class QWebEngineDownloadItem;
class WebScriptExtension;
class screenshotscript;

// The page inside every view: where page-opened windows go, permissions, certificate errors,
// proxy authentication and the hand-over of downloads.
class WebPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit WebPage(QObject* parent = nullptr);

    // Media capture is granted to the configured main page's host and hosts within the service domain.
    static bool isMediaCaptureAllowed(const QUrl& origin);

public slots:
    void webFeaturePermissionRequested(const QUrl& origin, QWebEnginePage::Feature feature);
    void downloadfile(QWebEngineDownloadItem* download);
    void linkHoveredLoad(const QString& url);
    void proxyAuthenticationRequired(const QUrl& requestUrl, QAuthenticator* auth, const QString& proxyHost);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool certificateError(const QWebEngineCertificateError& error) override;

private:
    WebScriptExtension* scriptExtension = nullptr;
    screenshotscript* screenshotBridge = nullptr;
    QWebEngineCookieStore* cookieStore = nullptr;
    QString hoveredLink;
};
