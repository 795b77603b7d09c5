/*
 * Loads the start page through an HTTP proxy that requires a user and password. The test starts a
 * standin server and an authenticating proxy, stores the password through ProxyPassword and the
 * start page on the standin's proxied origin, then builds the engine, window and page as the
 * application does. Qt's application proxy must be an HTTP proxy, and ProxyProcess::forwarded must
 * accept the last /projects request.
 */
#include "app/MainWindow.h"
#include "app/ProxyPassword.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "app/WebApplication.h"
#include "kit/ProxyProcess.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QNetworkProxy>
#include <QtTest>

// A stored manual proxy with user and password: pages go through it, and the password is never
// in the settings file in clear.
class TestProxy : public QObject {
    Q_OBJECT

private slots:
    void pageLoadsThroughTheAuthenticatingProxy()
    {
        const QString password = QStringLiteral("pr0xy-s3cret");
        ProxyProcess proxy(QStringLiteral("proxyuser"), password);
        QVERIFY(standin.start());
        standin.useForClient();
        QVERIFY(proxy.start());
        proxy.configureClient(QStringLiteral("proxyuser"));
        QVERIFY(ProxyPassword::write(password));
        Settings::setSettingValue(SettingsKeys::OtherGroup, SettingsKeys::DefaultMainPage,
                                  QString(standin.proxiedOrigin() + QStringLiteral("/projects")));

        WebApplication* application = WebApplication::instance();
        application->initWebEngine();
        application->newMainWindow();
        application->loadUrl();
        QVERIFY(standin.waitForLoadBeacons(1));

        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::HttpProxy);
        QVERIFY(ProxyProcess::forwarded(standin.requestsTo(QStringLiteral("/projects")).constLast()));
        // The stored settings are searched as plain text, so this check fails only if the password
        // was written there unencoded.
        QVERIFY(!TestKit::settingsFileText().contains(password));
    }

private:
    StandinProcess standin;
};

QUORVANA_APPLICATION_TEST_MAIN(TestProxy)
#include "tst_proxy.moc"
