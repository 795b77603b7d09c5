/*
 * Tests how pages in single-page mode open new windows. Links marked for the system browser go to
 * the desktop URL handler, and other openings appear in a reused PopManager window that is sized
 * and centred on the primary screen. initTestCase installs this object as the https handler and
 * opens one main window, which every test function shares. The tests depend on their order,
 * because later ones expect the page-opened window and the external URL recorded by earlier ones.
 * Two helpers trigger openings, one by script and one by a real mouse click on a link.
 */
#include "app/MainWindow.h"
#include "app/WebApplication.h"
#include "browser/PopManager.h"
#include "browser/SuperMainMenu.h"
#include "browser/WebView.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

namespace {

// Collects every top-level PopManager, hidden ones included, so a closed window that still exists
// is counted.
QList<PopManager*> pageOpenedWindows()
{
    QList<PopManager*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<PopManager*>(widget))
            windows << window;
    }
    return windows;
}

} // namespace

// Pages that the web application opens in a new window, in single-page mode.
class TestPopManager : public QObject {
    Q_OBJECT

public slots:
    // Must be a slot because QDesktopServices calls the handler by its name given as a string.
    void openedExternally(const QUrl& url) { externalUrls << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(standin.start());
        // From here on, any https URL opened through QDesktopServices is recorded in externalUrls
        // instead of reaching a system browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openedExternally");
        window = TestKit::openMainWindow(standin);
        QVERIFY(window);
    }

    void browserMarkedLinkGoesToTheSystemBrowser()
    {
        clickNewWindowLink(QStringLiteral("https://example.com/doc?zqopen=browser"));
        QTRY_COMPARE_WITH_TIMEOUT(externalUrls.size(), 1, 10000);
        QCOMPARE(externalUrls.first(), QUrl(QStringLiteral("https://example.com/doc?zqopen=browser")));
        // The short wait gives an unwanted window time to appear before the check that none
        // exists.
        QTest::qWait(300);
        QVERIFY(pageOpenedWindows().isEmpty());
    }

    void twoOpeningsReuseOneRecentredWindow()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The window is expected at two thirds of the available size, centred. For example, an
        // available area of 1920x1040 gives 1280x693 (693.33 truncated) at ((1920-1280)/2,
        // (1040-693)/2) = (320, 173).
        const QSize expectedSize(int(available.width() / 1.5), int(available.height() / 1.5));
        const QPoint expectedPosition((available.width() - expectedSize.width()) / 2,
                                      (available.height() - expectedSize.height()) / 2);

        openWindowFromPage(QStringLiteral("/help?first"));
        QTRY_COMPARE_WITH_TIMEOUT(pageOpenedWindows().size(), 1, 10000);
        PopManager* opened = pageOpenedWindows().first();
        QTRY_COMPARE_WITH_TIMEOUT(opened->currentWebView()->url().query(), QStringLiteral("first"), 10000);
        QCOMPARE(opened->size(), expectedSize);
        QCOMPARE(opened->pos(), expectedPosition);

        // Shrinking, moving and closing the window before the second opening checks that reuse
        // brings the same window back, shown and recentred at the computed size.
        opened->resize(300, 200);
        opened->move(5, 5);
        opened->close();
        openWindowFromPage(QStringLiteral("/help?second"));
        QTRY_COMPARE_WITH_TIMEOUT(opened->currentWebView()->url().query(), QStringLiteral("second"), 10000);
        QCOMPARE(pageOpenedWindows().size(), 1);
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->size(), expectedSize);
        QCOMPARE(opened->pos(), expectedPosition);
        QTRY_COMPARE(opened->windowTitle(), opened->currentWebView()->title());
    }

    void otherLetterCaseOfTheMarkOpensInside()
    {
        // The mark with a capital B is not recognised, so the link opens inside the client and
        // externalUrls keeps only the entry from the first test.
        clickNewWindowLink(standin.origin() + QStringLiteral("/help?zqopen=Browser"));
        PopManager* opened = pageOpenedWindows().first();
        QTRY_COMPARE_WITH_TIMEOUT(opened->currentWebView()->url().query(), QStringLiteral("zqopen=Browser"),
                                  10000);
        QCOMPARE(externalUrls.size(), 1);
    }

    void quitInThePageOpenedWindowClosesOnlyIt()
    {
        PopManager* opened = pageOpenedWindows().first();
        // Quit in a page-opened window hides only that window, which stays among the top-level
        // PopManagers while the main window remains visible.
        opened->showCentered();
        QMenu* file = opened->menuBar()->actions().first()->menu();
        QAction* quit = file->actions().last();
        QCOMPARE(quit->text(), QStringLiteral("Quit"));
        quit->trigger();
        QVERIFY(!opened->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(pageOpenedWindows().contains(opened));
    }

    void networkTestOpensASeparateWindow()
    {
        const QList<PopManager*> before = pageOpenedWindows();
        // Network Test creates a new window rather than reusing an existing one; subtracting the
        // earlier list from the later one finds it.
        SuperMainMenu::processWide()->registeredAction(QStringLiteral("Help/NetworkTest"))->trigger();
        QList<PopManager*> added = pageOpenedWindows();
        for (PopManager* existing : before)
            added.removeAll(existing);
        QCOMPARE(added.size(), 1);
        PopManager* test = added.first();
        QVERIFY(test->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(test->currentWebView()->url().path(), QStringLiteral("/help"), 10000);
    }

private:
    void openWindowFromPage(const QString& path)
    {
        // The script ends with true so that its result is a plain value rather than the opened
        // window object.
        TestKit::runJavaScript(window->currentWebView()->page(),
                               QStringLiteral("window.open('%1', '_blank', 'width=400'); true").arg(path));
    }

    // Moves the pointer over a link with a new-window target, then clicks it.
    void clickNewWindowLink(const QString& href)
    {
        // The link fills a 300 by 100 area at the top-left, so the point (50, 50) lies on it; the
        // base URL places the page on the standin's origin.
        WebView* view = window->currentWebView();
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        view->setHtml(
            QStringLiteral("<a id='l' href='%1' target='_blank' style='display:block;position:absolute;"
                           "left:0;top:0;width:300px;height:100px'>link</a>")
                .arg(href),
            QUrl(standin.origin() + QStringLiteral("/")));
        QVERIFY(loaded.wait(10000));
        // Mouse events go to the focus proxy, the child widget that receives the view's input.
        QWidget* target = view->focusProxy();
        QSignalSpy hovered(view->page(), &QWebEnginePage::linkHovered);
        QTest::mouseMove(target, QPoint(50, 50));
        // Waiting for a non-empty hovered link ensures the page has seen the pointer over the link
        // before the click is sent.
        QTRY_VERIFY(!hovered.isEmpty() && !hovered.last().first().toString().isEmpty());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(50, 50));
        // Pages decide about a new window by the link under the pointer, so leave it.
        QTest::mouseMove(target, QPoint(50, 400));
        // Moving to (50, 400), below the link, and waiting for an empty hover leaves no link under
        // the pointer for the next test.
        QTRY_VERIFY(hovered.last().first().toString().isEmpty());
    }

    StandinProcess standin;
    MainWindow* window = nullptr;
    // URLs received by the https handler, in the order they arrived.
    QList<QUrl> externalUrls;
};

QUORVANA_APPLICATION_TEST_MAIN(TestPopManager)
#include "tst_popmanager.moc"
