/*
 * Exercises the main window's tab widget in tab mode, plus a separately built browser-mode window
 * and a lone UrlLineEdit. initTestCase starts the standin process and opens one MainWindow whose
 * TabWidget every later slot shares, so the slots depend on running in order. Each slot that needs
 * a known state first calls closeAllButOne to go back to a single tab. Page loads go through the
 * load helper, which blocks until loadFinished.
 */
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/TabWidget.h"
#include "browser/UrlLineEdit.h"
#include "browser/WebView.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

// Multi-tab and browser modes of the main window, against the stand-in.
class TestTabs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(standin.start());
        // The tab-mode flag is set before the window is opened, so the window is built with tabs.
        Settings::setGeneralValue(QStringLiteral("isCheckTabs"), true);
        window = TestKit::openMainWindow(standin);
        QVERIFY(window);
        tabs = window->tabs();
        QVERIFY(tabs);
    }

    void tabModeHasNoToolbarButTabShortcuts()
    {
        // In tab mode no toolbar exists, and the only progress indicator is a bar one pixel high.
        QVERIFY(window->findChildren<QToolBar*>().isEmpty());
        QProgressBar* line = window->findChild<QProgressBar*>();
        QVERIFY(line);
        QCOMPARE(line->maximumHeight(), 1);

        const int before = tabs->count();
        // Key shortcuts only reach an active window, so the window is activated and awaited before
        // Ctrl+T is sent.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        // Ctrl+T appends a tab, so the new one sits at index before and loads the default main
        // page.
        QCOMPARE(tabs->count(), before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(tabs->webView(before)->url().toString() == Settings::defaultMainPage(),
                                 10000);
        // Ctrl+W closes the current tab, so the new tab is made current first.
        tabs->setCurrentIndex(before);
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(tabs->count(), before);
    }

    void tabsFollowTheirPages()
    {
        WebView* view = tabs->currentWebView();
        QTRY_VERIFY_WITH_TIMEOUT(!view->title().isEmpty(), 10000);
        const int index = tabs->currentIndex();
        QCOMPARE(tabs->tabText(index), view->title());
        // Each tab keeps its page URL as the tab bar's data for that index.
        QCOMPARE(tabs->tabBar()->tabData(index).toUrl(), view->url());
        QCOMPARE(window->windowTitle(), view->title());
        QVERIFY(!tabs->tabIcon(index).isNull());
    }

    void closingTheLastTabAsksToQuit()
    {
        closeAllButOne();
        QString question;
        TestKit::answerNextMessageBox(QMessageBox::No, &question);
        // With one tab left, closing it asks whether to quit, and answering No keeps the tab.
        tabs->closeTab(0);
        QCOMPARE(question, QStringLiteral("There are 1 tabs open\nDo you want to quit anyway?"));
        QCOMPARE(tabs->count(), 1);

        TestKit::answerNextMessageBox(QMessageBox::Yes, &question);
        // Answering Yes ends the event loop, so the close is queued to run inside a nested exec
        // that must return 0; the 10-second timer exits with 99 so that a missing quit fails the
        // test instead of hanging it.
        QTimer::singleShot(0, tabs, [this] { tabs->closeTab(0); });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QCOMPARE(QCoreApplication::exec(), 0);
        // A fresh current tab replaces the closed one, so later slots have a tab to work on.
        tabs->createTab(true);
    }

    void closeOtherTabsKeepsTheChosenOne()
    {
        closeAllButOne();
        for (int i = 0; i < 4; ++i)
            tabs->createTab(false);
        for (int i = 0; i < 5; ++i)
            tabs->setTabText(i, QStringLiteral("tab %1").arg(i + 1));
        // The five tabs are labelled tab 1 to tab 5, and keeping index 2 leaves only tab 3.
        tabs->closeOtherTabs(2);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("tab 3"));
    }

    void doubleClickOnTheEmptyTabBarOpensATab()
    {
        closeAllButOne();
        QTabBar* bar = tabs->tabBar();
        // A point 40 pixels right of the only tab, at mid height, lies on empty tab bar space.
        const QPoint empty(bar->tabRect(0).right() + 40, bar->height() / 2);
        QTest::mouseDClick(bar, Qt::LeftButton, {}, empty);
        // The new tab is appended, made current and has no URL yet.
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(1), QStringLiteral("(Untitled)"));
        QVERIFY(tabs->currentWebView()->url().isEmpty());
    }

    void cyclingWraps()
    {
        closeAllButOne();
        // With one tab, switching stays on index 0.
        tabs->switchTab();
        QCOMPARE(tabs->currentIndex(), 0);
        tabs->createTab(false);
        tabs->createTab(false);
        tabs->setCurrentIndex(2);
        // From the last of three tabs, nextTab wraps to 0, and previousTab wraps back to 2.
        tabs->nextTab();
        QCOMPARE(tabs->currentIndex(), 0);
        tabs->previousTab();
        QCOMPARE(tabs->currentIndex(), 2);
    }

    void pageThatClosesItselfRemovesItsTab()
    {
        closeAllButOne();
        WebView* opener = tabs->currentWebView();
        load(opener, standin.origin() + QStringLiteral("/projects"));
        // window.open with _blank makes a second tab; the trailing true gives the script a plain
        // boolean result.
        TestKit::runJavaScript(opener->page(), QStringLiteral("window.open('/help', '_blank'); true"));
        QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 2, 10000);
        WebView* opened = tabs->webView(1);
        QTRY_VERIFY_WITH_TIMEOUT(opened->url().path() == QLatin1String("/help"), 10000);
        // A page that closes its own window removes its tab.
        TestKit::runJavaScript(opened->page(), QStringLiteral("window.close(); true"));
        QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 1, 10000);
    }

    void browserModeToolbarFollowsLoading()
    {
        // The browser flag is on only while this window is built, then turned off so that windows
        // built later are not affected.
        Settings::setGeneralValue(QStringLiteral("isCheckBrowser"), true);
        MainWindow browser;
        Settings::setGeneralValue(QStringLiteral("isCheckBrowser"), false);
        auto* toolbar = browser.findChild<QToolBar*>();
        QVERIFY(toolbar);
        QVERIFY(!toolbar->isMovable());
        // The third toolbar action is the stop/reload toggle, and its data holds the
        // QWebEnginePage action it runs.
        QAction* stopReload = toolbar->actions().at(2);

        WebView* view = browser.currentWebView();
        bool sawStop = false;
        // While progress lies strictly between 0 and 100, the toggle must show Stop at least once;
        // after the load it must be back to Reload.
        connect(view, &QWebEngineView::loadProgress, this, [&](int value) {
            if (value > 0 && value < 100)
                sawStop = sawStop || stopReload->data().toInt() == QWebEnginePage::Stop;
        });
        load(view, standin.origin() + QStringLiteral("/projects"));
        QVERIFY(sawStop);
        QCOMPARE(stopReload->data().toInt(), int(QWebEnginePage::Reload));
        QCOMPARE(stopReload->toolTip(), QStringLiteral("Reload the current page"));
        QCOMPARE(browser.findChild<UrlLineEdit*>()->url(), view->url());
    }

    void addressFieldClearButton()
    {
        UrlLineEdit field;
        // The clear button is taken to be the last button child of the field.
        auto* clear = field.findChildren<QAbstractButton*>().last();
        field.setText(QStringLiteral("http://example.com"));
        QVERIFY(!clear->isHidden());
        // Read-only hides the button even with text present; clicking the button empties the field
        // and hides it again.
        field.setReadOnly(true);
        QVERIFY(clear->isHidden());
        field.setReadOnly(false);
        clear->click();
        QVERIFY(field.text().isEmpty());
        QVERIFY(clear->isHidden());
    }

private:
    // Closes tabs from the end so that the first tab is the one kept; does nothing with one tab or
    // fewer.
    void closeAllButOne()
    {
        while (tabs->count() > 1)
            tabs->closeTab(tabs->count() - 1);
    }

    static void load(WebView* view, const QString& url)
    {
        // The spy is made before the load so that a fast finish isn't missed; it waits up to 15
        // seconds.
        QSignalSpy finished(view, &QWebEngineView::loadFinished);
        view->load(QUrl(url));
        QVERIFY(finished.wait(15000));
    }

    StandinProcess standin;
    MainWindow* window = nullptr;
    TabWidget* tabs = nullptr;
};

QUORVANA_APPLICATION_TEST_MAIN(TestTabs)
#include "tst_tabs.moc"
