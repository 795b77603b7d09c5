/*
 * Drives the main window's current WebView over a fixed HTML page: context menus per element, the
 * menubar toggle, saving an image, leaving full screen with Escape, and the prompt after the
 * render process dies. init reloads the Fixture page before every slot. openContextMenuOn asks the
 * page for an element's centre, right-clicks it through the view's focus proxy and waits for the
 * menu, which triggerEntry then uses. All slots share the one window made in initTestCase, so the
 * menubar and full-screen state one slot leaves behind carries into the next.
 */
#include "app/MainWindow.h"
#include "app/WebApplication.h"
#include "browser/WebView.h"
#include "kit/TestKit.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <signal.h>

namespace {

// A red 2x2 PNG.
const char RedPixels[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==";

// Absolutely placed elements give each test target a known centre, and the point 400,400 falls
// below all of them on bare body; %1 takes the base64 PNG data.
const char Fixture[] =
    "<!doctype html><html><body style=\"margin:0\">\n"
    "<a id=\"link\" href=\"https://example.com/doc\" "
    "style=\"position:absolute;left:10px;top:10px;width:120px;height:30px;display:block\">a link</a>\n"
    "<img id=\"image\" src=\"data:image/png;base64,%1\" "
    "style=\"position:absolute;left:10px;top:60px;width:60px;height:60px\">\n"
    "<textarea id=\"editor\" "
    "style=\"position:absolute;left:10px;top:140px;width:200px;height:50px\"></textarea>\n"
    "<p id=\"words\" style=\"position:absolute;left:10px;top:210px;margin:0;font-size:20px\">Some selectable "
    "words</p>\n"
    "<canvas id=\"canvas\" width=\"60\" height=\"60\" "
    "style=\"position:absolute;left:10px;top:250px\"></canvas>\n"
    "<div contenteditable=\"true\" "
    "style=\"position:absolute;left:300px;top:10px;width:200px;height:40px\"><a id=\"editablelink\" "
    "href=\"https://example.com/in-editor\">linked</a></div>\n"
    "</body></html>\n";

} // namespace

// The view's own context menu, full-screen handling and render-process prompt, on real pages.
class TestWebView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WebApplication::instance()->initWebEngine();
        window = WebApplication::instance()->newMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void init()
    {
        QSignalSpy loaded(view(), &QWebEngineView::loadFinished);
        // The base URL gives the page an http origin, and the load is awaited for up to 10
        // seconds.
        view()->setHtml(QString::fromLatin1(Fixture).arg(QLatin1String(RedPixels)),
                        QUrl(QStringLiteral("http://fixture.test/")));
        QVERIFY(loaded.wait(10000));
    }

    void contextMenuBranches_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("selectWords");
        QTest::addColumn<QStringList>("entries");
        // Navigation entries and a separator head the menus for images, canvas and the bare page,
        // but not for links or editable fields.
        const QStringList navigation{"Back", "Forward", "Reload", "-"};
        QTest::newRow("link") << "link" << false << QStringList{"Copy link address", "Open url by other"};
        QTest::newRow("image") << "image" << false
                               << navigation +
                                      QStringList{"Copy image address", "Copy image", "Save image as"};
        QTest::newRow("canvas") << "canvas" << false << navigation + QStringList{"Copy image"};
        QTest::newRow("editable") << "editor" << false
                                  << QStringList{"Undo", "Redo", "-", "Copy", "Cut", "Paste", "SelectAll"};
        QTest::newRow("link in editable")
            << "editablelink" << false << QStringList{"Copy link address", "Open url by other"};
        // The selected-text row selects the paragraph's words by script before right-clicking.
        QTest::newRow("selected text") << "words" << true << QStringList{"Copy"};
        QTest::newRow("page background")
            << "body" << false << navigation + QStringList{"-", "Hide menubar", "Copy current link"};
    }

    void contextMenuBranches()
    {
        QFETCH(QString, element);
        QFETCH(bool, selectWords);
        if (selectWords)
            TestKit::runJavaScript(
                page(), QStringLiteral("getSelection().selectAllChildren(document.getElementById('words'))"));
        QMenu* menu = openContextMenuOn(element);
        QVERIFY(menu);
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->hide();
        // Every menu ends in the same four entries; they are checked once here and cut off before
        // the row's own list is compared.
        QCOMPARE(entries.mid(entries.size() - 4),
                 (QStringList{"-", "ScreenShot", "Download Manager", "Setting Options"}));
        entries.erase(entries.end() - 4, entries.end());
        QTEST(entries, "entries");
    }

    void menuBarToggleIsRemembered()
    {
        QMenu* menu = openContextMenuOn(QStringLiteral("body"));
        QVERIFY(menu);
        triggerEntry(menu, QStringLiteral("Hide menubar"));
        QVERIFY(!window->menuBar()->isVisible());
        // The hidden state is written to the settings file as false under this key.
        QCOMPARE(TestKit::readSettingsFile()
                     ->value(QStringLiteral("General-Settings/windowmenuBarisshow"))
                     .toBool(),
                 false);

        menu = openContextMenuOn(QStringLiteral("body"));
        // The same entry now reads Show menubar, and triggering it leaves the menubar visible for
        // the later slots.
        triggerEntry(menu, QStringLiteral("Show menubar"));
        QVERIFY(window->menuBar()->isVisible());
    }

    void savedImageGoesWhereTheUserChose()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("chosen.png"));
        // The next file dialog is answered with this path, so the save needs no user input.
        TestKit::answerNextFileDialog(target);
        QMenu* menu = openContextMenuOn(QStringLiteral("image"));
        triggerEntry(menu, QStringLiteral("Save image as"));
        // The file is written asynchronously, so the test polls until it has content and then
        // checks that it decodes as the 2x2 red image.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target).size() > 0, 10000);
        QImage saved(target);
        QCOMPARE(saved.size(), QSize(2, 2));
        QCOMPARE(saved.pixelColor(0, 0), QColor(Qt::red));
        // The static request flag must be cleared once the save is done.
        QVERIFY(!WebView::saveImageRequested);
    }

    void escapeLeavesFullScreen()
    {
        // The window is shown normally and made active so that the Escape key reaches it.
        window->showNormal();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->setFullScreenMode(true);
        QTRY_VERIFY(window->isFullScreen());
        // Full screen hides the menubar, and leaving full screen must bring it back.
        QVERIFY(!window->menuBar()->isVisible());
        QTest::keyClick(view()->focusProxy(), Qt::Key_Escape);
        QTRY_VERIFY(!window->isFullScreen());
        QVERIFY(window->menuBar()->isVisible());
    }

    void killedRenderProcessOffersAReload()
    {
        QString title;
        QString text;
        QTimer answer;
        // The reload question is modal, so this timer polls every 50 ms for the active message
        // box, records its title and text, and answers Yes; the timer stops when it goes out of
        // scope at the end of the slot.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        answer.start(50);
        QSignalSpy reloaded(view(), &QWebEngineView::loadFinished);
        // SIGKILL ends the render process at once, and kill returns 0 when the signal was sent;
        // the reload after Yes shows up as a new loadFinished.
        QCOMPARE(::kill(pid_t(page()->renderProcessPid()), SIGKILL), 0);
        QVERIFY(reloaded.wait(15000));
        QCOMPARE(title, QStringLiteral("Render process killed"));
        QVERIFY(text.startsWith(QStringLiteral("Render process exited with code: ")));
        QVERIFY(text.endsWith(QStringLiteral("\nDo you want to reload the page ?")));
    }

private:
    WebView* view() const { return window->currentWebView(); }
    QWebEnginePage* page() const { return view()->page(); }

    QMenu* openContextMenuOn(const QString& element)
    {
        // For body, a fixed point clear of every element is used; otherwise the script returns the
        // centre of the element's bounding box in CSS pixels.
        const QString script =
            element == QLatin1String("body")
                ? QStringLiteral("[400, 400]")
                : QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                 "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                      .arg(element);
        const QVariantList centre = TestKit::runJavaScript(page(), script).toList();
        // A missing element keeps the script from returning a two-item list, and the helper then
        // returns nullptr.
        if (centre.size() != 2)
            return nullptr;
        // CSS pixels are scaled by the zoom factor into widget pixels: the link at 10,10, sized
        // 120x30, has its centre at 70,25, which at zoom 1.25 becomes 87,31 after truncation.
        const QPoint position(int(centre.at(0).toDouble() * view()->zoomFactor()),
                              int(centre.at(1).toDouble() * view()->zoomFactor()));
        // Mouse events go to the focus proxy, the child widget that receives the view's input.
        QWidget* target = view()->focusProxy();
        QTest::mouseMove(target, position);
        QTest::mousePress(target, Qt::RightButton, {}, position);
        QTest::mouseRelease(target, Qt::RightButton, {}, position);
        QMenu* menu = nullptr;
        // Waits up to 5 seconds for a visible QMenu child of the view; on timeout it returns the
        // last menu found, visible or not, or nullptr.
        TestKit::waitUntil(
            [&] {
                menu = view()->findChild<QMenu*>();
                return menu && menu->isVisible();
            },
            5000);
        return menu;
    }

    static void triggerEntry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                // The menu is hidden before the action is triggered, as a click on an entry would
                // close it.
                menu->hide();
                action->trigger();
                return;
            }
        }
        // If no entry has exactly this text, the test fails and names the text.
        QFAIL(qPrintable(QStringLiteral("no entry ") + text));
    }

    MainWindow* window = nullptr;
};

QUORVANA_APPLICATION_TEST_MAIN(TestWebView)
#include "tst_webview.moc"
