/*
 * Exercises the menu bar, the tray menu and single menu entries against a running standin process
 * that serves the pages. initTestCase starts that process once and opens one main window, which
 * all later test functions share, so they run in order on common state. Some tests restore what
 * they change, such as menu bar visibility and the deployment setting. Actions are looked up by
 * identifier in the process-wide SuperMainMenu, while menu contents are compared as display texts
 * built by the two helpers.
 */
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "app/WebApplication.h"
#include "browser/Menu.h"
#include "browser/PopManager.h"
#include "browser/SuperMainMenu.h"
#include "browser/WebView.h"
#include "kit/StandinProcess.h"
#include "kit/TestKit.h"

#include <QMenuBar>
#include <QtTest>

namespace {

// Turns a menu into its entry texts, with each separator written as "-", so a whole menu compares
// as one list.
QStringList entriesOf(QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Finds a top-level menu by its text as shown, mnemonic ampersand included, for example "&File";
// returns nullptr when no menu has that text.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

} // namespace

// The menu bar, its commands and what they read from the page, on the client's main window.
class TestMenus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The standin serves the pages the window loads; the window must be active so the key
        // clicks sent later reach it.
        QVERIFY(standin.start());
        window = TestKit::openMainWindow(standin);
        QVERIFY(window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void menuBarContent_data()
    {
        QTest::addColumn<bool>("privateDeployment");
        QTest::addColumn<QStringList>("help");
        QTest::newRow("service") << false
                                 << QStringList{"Hide menubar", "Network Test", "Check Version",
                                                "Change Log"};
        // With private deployment on, only the Network Test entry is expected to drop out of the
        // Help menu.
        QTest::newRow("private deployment")
            << true << QStringList{"Hide menubar", "Check Version", "Change Log"};
    }

    void menuBarContent()
    {
        QFETCH(bool, privateDeployment);
        Settings::setSettingValue(SettingsKeys::OtherGroup, QStringLiteral("isEnablePrivateDeployment"),
                                  privateDeployment);
        // A page-opened window builds its menus anew, so it shows the current deployment.
        PopManager pageWindow;
        QMenuBar* bar = pageWindow.menuBar();
        QStringList titles;
        for (QAction* action : bar->actions())
            titles << action->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "History", "F&eature", "&Help"}));
        QCOMPARE(entriesOf(menuTitled(bar, QStringLiteral("&File"))),
                 (QStringList{"Preferences", "-", "Quit"}));
        QCOMPARE(entriesOf(menuTitled(bar, QStringLiteral("&Edit"))),
                 (QStringList{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Paste and Match Style",
                              "Select All"}));
        QCOMPARE(
            entriesOf(menuTitled(bar, QStringLiteral("&View"))),
            (QStringList{"Stop", "Reload", "-", "Zoom In", "Zoom Out", "Reset", "-", "Toggle Full Screen"}));
        QCOMPARE(entriesOf(menuTitled(bar, QStringLiteral("History"))),
                 (QStringList{"Home", "Back", "Forward"}));
        QCOMPARE(entriesOf(menuTitled(bar, QStringLiteral("F&eature"))),
                 (QStringList{"Download Manager", "-", "Enable Save Password", "Enable Quick Action",
                              "Enable Screen Shot"}));
        QTEST(entriesOf(menuTitled(bar, QStringLiteral("&Help"))), "help");
        // Resets the setting so later tests see the service layout again.
        Settings::setSettingValue(SettingsKeys::OtherGroup, QStringLiteral("isEnablePrivateDeployment"),
                                  false);
    }

    void trayMenuContent()
    {
        QMenu* tray = window->systemTrayIcon()->contextMenu();
        QVERIFY(tray);
        QCOMPARE(entriesOf(tray), (QStringList{"Download Manager", "Preferences", "Change Log",
                                               "Check Version", "-", "Quit"}));
    }

    void hiddenMenuBarIsRememberedAndShortcutsStillWork()
    {
        // Hiding the menu bar also stores false under windowmenuBarisshow.
        menus()->registeredAction(QStringLiteral("Help/HideMenu"))->trigger();
        QVERIFY(window->menuBar()->isHidden());
        QCOMPARE(Settings::generalValue(QStringLiteral("windowmenuBarisshow")).toBool(), false);

        standin.clearRecord();
        // Ctrl+R must still reload while the menu bar is hidden; the test waits for the standin to
        // report one page load.
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(standin.waitForLoadBeacons(1));

        // A newly built MainWindow reads the stored flag and starts with its menu bar hidden.
        MainWindow restarted;
        QVERIFY(restarted.menuBar()->isHidden());
        // Restores both the setting and the shared window's menu bar for the tests that follow.
        Settings::setGeneralValue(QStringLiteral("windowmenuBarisshow"), true);
        window->menuBar()->show();
    }

    void editMenuFollowsThePage()
    {
        QMenu* edit = menuTitled(window->menuBar(), QStringLiteral("&Edit"));
        // Clears any selection so the first check finds nothing to copy or cut.
        TestKit::runJavaScript(page(), QStringLiteral("getSelection().removeAllRanges()"));
        // Emitting aboutToShow runs the menu's refresh of entry states without opening it on
        // screen.
        emit edit->aboutToShow();
        QVERIFY(!menus()->registeredAction(QStringLiteral("Edit/Copy"))->isEnabled());
        QVERIFY(!menus()->registeredAction(QStringLiteral("Edit/Cut"))->isEnabled());
        QVERIFY(menus()->registeredAction(QStringLiteral("Edit/SelectAll"))->isEnabled());

        menus()->registeredAction(QStringLiteral("Edit/SelectAll"))->trigger();
        // Select All acts on the page asynchronously, so the test waits until the view reports
        // Copy as enabled before refreshing the menu again.
        QTRY_VERIFY(view()->isWebActionEnabled(QWebEnginePage::Copy));
        emit edit->aboutToShow();
        QVERIFY(menus()->registeredAction(QStringLiteral("Edit/Copy"))->isEnabled());
    }

    void viewMenuFollowsLoading()
    {
        QMenu* viewMenu = menuTitled(window->menuBar(), QStringLiteral("&View"));
        emit viewMenu->aboutToShow();
        // The page has finished loading, so Stop is disabled while Reload stays enabled.
        QVERIFY(!menus()->registeredAction(QStringLiteral("View/Stop"))->isEnabled());
        QVERIFY(menus()->registeredAction(QStringLiteral("View/Reload"))->isEnabled());

        menus()->registeredAction(QStringLiteral("View/ZoomIn"))->trigger();
        // Zooming in stores the new factor under webPageZoomSize, equal to the view's own zoom
        // factor.
        QCOMPARE(Settings::generalValue(QStringLiteral("webPageZoomSize")).toDouble(), view()->zoomFactor());
        // Reset brings the view back to a factor of 1.0.
        menus()->registeredAction(QStringLiteral("View/Reset"))->trigger();
        QCOMPARE(view()->zoomFactor(), 1.0);
    }

    void historyMenuWithoutHistory()
    {
        // A fresh page-opened window is used so that no back or forward history exists.
        PopManager pageWindow;
        QMenu* history = menuTitled(pageWindow.menuBar(), QStringLiteral("History"));
        // The actions are captured before the menu shows, so the same objects are checked after
        // both show and hide. Indices 1 and 2 are Back and Forward, following the Home, Back,
        // Forward order checked in menuBarContent.
        const QList<QAction*> entries = history->actions();
        emit history->aboutToShow();
        QVERIFY(!entries.at(1)->isEnabled());
        QVERIFY(!entries.at(2)->isEnabled());
        // Hiding the menu enables both entries again, so they are disabled only while the menu is
        // open.
        emit history->aboutToHide();
        QVERIFY(entries.at(1)->isEnabled());
        QVERIFY(entries.at(2)->isEnabled());
    }

    void toggleFullScreenTwiceRestoresTheWindow()
    {
        // Starting maximised checks that leaving full screen returns to the maximised state, not
        // to a normal window. The menu bar is expected to be hidden only while in full screen.
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QAction* toggle = menus()->registeredAction(QStringLiteral("View/fullscreen"));
        toggle->trigger();
        QTRY_VERIFY(window->isFullScreen());
        QVERIFY(window->menuBar()->isHidden());
        toggle->trigger();
        QTRY_VERIFY(!window->isFullScreen());
        QVERIFY(window->isMaximized());
        QVERIFY(!window->menuBar()->isHidden());
    }

    void featureEntriesFollowTheSettings()
    {
        QMenu* feature = menuTitled(window->menuBar(), QStringLiteral("F&eature"));
        // The checked state is read from the setting when the menu is about to show; triggering
        // the entry then flips the stored value to false.
        Settings::setGeneralValue(QStringLiteral("SavePasswordsOnSites"), true);
        emit feature->aboutToShow();
        QAction* savePasswords = menus()->registeredAction(QStringLiteral("Feature/PasswordManager"));
        QVERIFY(savePasswords->isChecked());
        savePasswords->trigger();
        QCOMPARE(Settings::generalValue(QStringLiteral("SavePasswordsOnSites")).toBool(), false);

        // Quick Action keeps its state in the zqglobalshortcut group rather than the general
        // group; the test expects true after one trigger.
        menus()->registeredAction(QStringLiteral("Feature/QuickAction"))->trigger();
        QCOMPARE(
            Settings::settingValue(QStringLiteral("zqglobalshortcut"), QStringLiteral("enableQuickAction"))
                .toBool(),
            true);
    }

    void modifiedActivationOfEntries_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("closes");
        // A left or right release triggers normally and closes the menu, while a middle release
        // emits ctrlTriggered and keeps it open. Ctrl or Shift with the left button selects the
        // matching signal, and Alt fires nothing and keeps the menu open.
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << "triggered" << true;
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::NoModifier) << "triggered" << true;
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::NoModifier) << "ctrl" << false;
        QTest::newRow("control left") << int(Qt::LeftButton) << int(Qt::ControlModifier) << "ctrl" << true;
        QTest::newRow("shift left") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << "shift" << true;
        QTest::newRow("alt left") << int(Qt::LeftButton) << int(Qt::AltModifier) << "" << false;
    }

    void modifiedActivationOfEntries()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        Menu menu;
        // The action is parented to the menu on the stack, which deletes it when the scope ends.
        auto* action = new Action(QStringLiteral("Entry"), &menu);
        menu.addAction(action);
        QString fired;
        connect(action, &QAction::triggered, this, [&] { fired = QStringLiteral("triggered"); });
        connect(action, &Action::ctrlTriggered, this, [&] { fired = QStringLiteral("ctrl"); });
        connect(action, &Action::shiftTriggered, this, [&] { fired = QStringLiteral("shift"); });
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QPoint centre = menu.actionGeometry(action).center();
        // Only a release is sent, because menu entries act on button release.
        QTest::mouseRelease(&menu, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), centre);
        QTEST(fired, "expected");
        QTEST(!menu.isVisible(), "closes");
        menu.close();
    }

    void enterWithControl()
    {
        Menu menu;
        auto* action = new Action(QStringLiteral("Entry"), &menu);
        menu.addAction(action);
        bool ctrl = false;
        connect(action, &Action::ctrlTriggered, this, [&] { ctrl = true; });
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.setActiveAction(action);
        // Ctrl+Return on the active entry emits ctrlTriggered and closes the menu, the same as a
        // Ctrl-click.
        QTest::keyClick(&menu, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(ctrl);
        QVERIFY(!menu.isVisible());
    }

private:
    // Actions come from the single process-wide SuperMainMenu by identifiers such as "Edit/Copy",
    // while view and page follow the main window's current web view.
    SuperMainMenu* menus() const { return SuperMainMenu::processWide(); }
    WebView* view() const { return window->currentWebView(); }
    QWebEnginePage* page() const { return view()->page(); }

    StandinProcess standin;
    MainWindow* window = nullptr;
};

QUORVANA_APPLICATION_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
