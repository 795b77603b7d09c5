#include "app/AutoRun.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "app/WebApplication.h"
#include "browser/WebView.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkCookieJar>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// The main window in the client's own application object, against the stand-in service.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(standin.start());
        standin.useForClient();
        application()->initWebEngine();
        window = application()->newMainWindow();
        application()->loadUrl();
        QVERIFY(standin.waitForLoadBeacons(1));
    }

    void freshWindowFillsMostOfTheScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Each side is 90% of the available area, truncated: 1920 by 1040 gives 1728 by 936.
        QCOMPARE(window->size(), QSize(int(available.width() * 0.9), int(available.height() * 0.9)));
        QVERIFY(window->systemTrayIcon()->isVisible());
        QCOMPARE(window->systemTrayIcon()->toolTip(), QStringLiteral("Quorvana"));
        QVERIFY(Settings::isSinglePageMode());
        QVERIFY(window->currentWebView());
    }

    void signInCollectsExactlyTheSessionCookies()
    {
        // Plants a cookie whose name only extends a session name, so the count below shows that
        // only the two exact session cookies are collected.
        load(standin.origin() +
             QStringLiteral("/__test/set-cookie?name=QUORVANA_SESSIONID.sig2&value=planted"));
        load(standin.accountOrigin() + QStringLiteral("/signin?return=/projects"));
        QVERIFY(TestKit::waitForPageCondition(page(),
                                              QStringLiteral("!!document.getElementById('signin-form')")));
        TestKit::runJavaScript(page(), QStringLiteral("document.getElementById('username').value = 'demo';"
                                                      "document.getElementById('password').value = 'demo';"
                                                      "document.getElementById('signin-form').submit();"));
        QTRY_VERIFY_WITH_TIMEOUT(view()->url().toString() == standin.origin() + QStringLiteral("/projects"),
                                 15000);

        QStringList names;
        // names is filled inside the polled condition so the checks below use the last successful
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(
            application()->cookieJar() &&
                (names = cookieNames()).contains(QStringLiteral("QUORVANA_SESSIONID.sig")),
            10000);
        QVERIFY(names.contains(QStringLiteral("QUORVANA_SESSIONID")));
        QVERIFY(!names.contains(QStringLiteral("QUORVANA_SESSIONID.sig2")));
        QCOMPARE(names.size(), 2);
    }

    void lastPageIsRememberedButNeverASignInPage()
    {
        const QString projectPage = standin.origin() + QStringLiteral("/projects?project=p2");
        load(projectPage);
        // Saving stores the current URL as the last page; a sign-in page is not stored, so the
        // project page stays.
        window->saveWindowState();
        QCOMPARE(lastPage(), projectPage);

        load(standin.accountOrigin() + QStringLiteral("/signin"));
        window->saveWindowState();
        QCOMPARE(lastPage(), projectPage);

        load(QStringLiteral("about:blank"));
        window->loadStartPage();
        QTRY_COMPARE_WITH_TIMEOUT(view()->url().toString(), projectPage, 10000);

        // A stored sign-in page is not used as the start page; defaultMainPage is loaded instead.
        Settings::setSettingValue(SettingsKeys::OtherGroup, SettingsKeys::TheLastPage,
                                  QString(standin.accountOrigin() + QStringLiteral("/signin")));
        window->loadStartPage();
        QTRY_COMPARE_WITH_TIMEOUT(view()->url().toString(), Settings::defaultMainPage(), 10000);
    }

    void nothingIsRememberedWhenAutoSaveIsOff()
    {
        Settings::setGeneralValue(SettingsKeys::AutoSavePage, false);
        // With auto-save off the p3 page must not be stored; the setting is restored for later
        // tests.
        load(standin.origin() + QStringLiteral("/projects?project=p3"));
        window->saveWindowState();
        QVERIFY(!lastPage().endsWith(QStringLiteral("p3")));
        Settings::setGeneralValue(SettingsKeys::AutoSavePage, true);
    }

    void zoomPersistsAcrossLoads()
    {
        // From the default factor two zoom-ins give 1.2, and each change is written to
        // webPageZoomSize at once.
        view()->zoomIn();
        view()->zoomIn();
        const double stored = Settings::generalValue(QStringLiteral("webPageZoomSize")).toDouble();
        QCOMPARE(stored, view()->zoomFactor());
        QVERIFY(qAbs(stored - 1.2) < 1e-6);

        // Setting 1.0 directly does not overwrite the stored value, and the next load applies the
        // stored factor again.
        view()->setZoomFactor(1.0);
        load(standin.origin() + QStringLiteral("/projects"));
        QCOMPARE(view()->zoomFactor(), stored);

        view()->zoomReset();
        QCOMPARE(Settings::generalValue(QStringLiteral("webPageZoomSize")).toDouble(), 1.0);
    }

    void openMessagePassesTheIdIntact()
    {
        load(standin.origin() + QStringLiteral("/projects"));
        // The id carries quotes, a backslash, a closing script tag and a newline and must reach
        // gotoMessage unchanged.
        const QString id = QStringLiteral("it's \"quoted\" \\ </script>\nnext");
        application()->openMessage(id);
        const QList<QJsonArray> calls = standin.waitForCalls(QStringLiteral("gotoMessage"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().at(0).toString(), id);
    }

    void closeHidesIntoTheTray()
    {
        // The store file is removed first, so the saved size can only come from this close.
        QFile::remove(Settings::storeFilePath());
        window->show();
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QVERIFY(Settings::hasSetting(SettingsKeys::WindowGeometryGroup, SettingsKeys::MainWindowSize));
        window->show();
    }

    void closeQuitsWhenAsked()
    {
        Settings::setGeneralValue(QStringLiteral("isQuitWhenClose"), true);
        // Both timers fire inside the event loop exec starts; if closing does not quit, the 10 s
        // timer exits with 99 and the comparison fails instead of hanging.
        QTimer::singleShot(0, window, [this] { window->close(); });
        QTimer::singleShot(10000, application(), [] { QCoreApplication::exit(99); });
        QCOMPARE(application()->exec(), 0);
        Settings::setGeneralValue(QStringLiteral("isQuitWhenClose"), false);
        window->show();
    }

    void secondStartRaisesTheFirst()
    {
        // Shown normal first, so a maximized window afterwards can only come from the second
        // start; the second process must itself exit with 0.
        window->showNormal();
        QVERIFY(!window->isMaximized());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUORVANA_ENDPOINTS"), standin.endpointsFile());
        const auto second = TestKit::startClient({}, environment);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), 5000);
    }

    void autostartEntryIsMadeOnFirstRunOnly()
    {
        // Without the store file and the entry, delayLoad sees a first run and must write an entry
        // whose Exec line names this executable.
        QFile::remove(Settings::storeFilePath());
        QFile::remove(AutoRun::entryFilePath());
        application()->delayLoad();
        QFile entry(AutoRun::entryFilePath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("Exec=" + QCoreApplication::applicationFilePath().toUtf8() + '\n'));
        entry.close();

        // Once the user has chosen, the first-run rule no longer applies.
        Settings::setGeneralValue(QStringLiteral("isAutoStart"), false);
        QFile::remove(AutoRun::entryFilePath());
        application()->delayLoad();
        QVERIFY(!QFile::exists(AutoRun::entryFilePath()));
    }

private:
    static WebApplication* application() { return WebApplication::instance(); }
    WebView* view() const { return window->currentWebView(); }
    QWebEnginePage* page() const { return view()->page(); }

    void load(const QString& url)
    {
        QSignalSpy finished(view(), &QWebEngineView::loadFinished);
        view()->load(QUrl(url));
        QVERIFY(finished.wait(15000));
    }

    QStringList cookieNames() const
    {
        QStringList names;
        const QList<QNetworkCookie> cookies =
            application()->cookieJar()->cookiesForUrl(QUrl(standin.origin()));
        for (const QNetworkCookie& cookie : cookies)
            names << QString::fromUtf8(cookie.name());
        return names;
    }

    static QString lastPage()
    {
        return Settings::settingValue(SettingsKeys::OtherGroup, SettingsKeys::TheLastPage).toString();
    }

    StandinProcess standin;
    MainWindow* window = nullptr;
};

QUORVANA_APPLICATION_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
