/*
 * Builds the menu bar menus and a tray menu for one BaseWindow, keeping each registered entry
 * under a string key in actionRegistry so later code can find it to enable it, check it or read
 * it. buildMenus must run before installIn or addActionsToWindow, which walk the menus it created.
 * The aboutToShow handlers then sync the Edit and View entries with the current WebView's web
 * actions, and the Feature check marks with Settings. Most slots pass the call on to the window's
 * current view or to the application object and do nothing when that is absent.
 */
#include "browser/SuperMainMenu.h"

#include "app/BaseWindow.h"
#include "app/ServiceEndpoints.h"
#include "app/Settings.h"
#include "app/WebApplication.h"
#include "browser/ExternalUrl.h"
#include "browser/HistoryMenu.h"
#include "browser/PopManager.h"
#include "browser/WebView.h"

#include <QMenuBar>

namespace {

// A QPointer, so processWide returns null once the stored menu is destroyed.
QPointer<SuperMainMenu> processWideMenu;

// Settings group shared by the screenshot and quick action toggles; aboutToShowFeatureMenu reads
// it and their slots write it.
const QString ShortcutGroup = QStringLiteral("zqglobalshortcut");

} // namespace

SuperMainMenu::SuperMainMenu(BaseWindow* window, QWidget* parent)
    : QMenu(parent)
    , window(window)
{}

SuperMainMenu::~SuperMainMenu()
{
    // Deletes the network test windows that still exist; windows already destroyed read as null
    // here, and deleting null does nothing.
    for (const QPointer<PopManager>& testWindow : qAsConst(networkTestWindows))
        delete testWindow.data();
}

SuperMainMenu* SuperMainMenu::processWide()
{
    return processWideMenu;
}

void SuperMainMenu::setProcessWide(SuperMainMenu* menu)
{
    processWideMenu = menu;
}

QAction* SuperMainMenu::registerAction(QAction* action, const QString& shortcut, const QString& key)
{
    // An empty shortcut leaves the action without one; otherwise the text is parsed in native
    // format.
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::NativeText));
    actionRegistry.insert(key, action);
    return action;
}

QAction* SuperMainMenu::addEntry(QMenu* menu, const QString& label, const QString& shortcut,
                                 const QString& key, Slot slot)
{
    QAction* action = menu->addAction(label);
    // Connected with this menu as context, so the connection ends when the menu is destroyed.
    connect(action, &QAction::triggered, this, slot);
    return registerAction(action, shortcut, key);
}

QAction* SuperMainMenu::addUnavailableEntry(QMenu* menu, const QString& label, const QString& shortcut,
                                            const QString& key)
{
    // Registered but not connected to any slot, and disabled.
    QAction* action = registerAction(menu->addAction(label), shortcut, key);
    action->setEnabled(false);
    return action;
}

void SuperMainMenu::buildMenus()
{
    fileMenu = new QMenu(tr("&File"), this);
    addUnavailableEntry(fileMenu, tr("Preferences"), QStringLiteral("Ctrl+,"),
                        QStringLiteral("File/SettingOptions"));
    fileMenu->addSeparator();
    addEntry(fileMenu, tr("Quit"), QStringLiteral("Ctrl+q"), QStringLiteral("File/Quit"),
             &SuperMainMenu::exitApp);

    editMenu = new QMenu(tr("&Edit"), this);
    // A row with a null label marks a separator. Labels are marked with QT_TR_NOOP so that the tr
    // call in the loop can translate them.
    const struct {
        const char* label;
        const char* icon;
        const char* key;
        Slot slot;
    } editEntries[] = {
        {QT_TR_NOOP("Undo"), "edit-undo", "Edit/Undo", &SuperMainMenu::editUndo},
        {QT_TR_NOOP("Redo"), "edit-redo", "Edit/Redo", &SuperMainMenu::editRedo},
        {nullptr, nullptr, nullptr, nullptr},
        {QT_TR_NOOP("Cut"), "edit-cut", "Edit/Cut", &SuperMainMenu::editCut},
        {QT_TR_NOOP("Copy"), "edit-copy", "Edit/Copy", &SuperMainMenu::editCopy},
        {QT_TR_NOOP("Paste"), "edit-paste", "Edit/Paste", &SuperMainMenu::editPaste},
        {QT_TR_NOOP("Paste and Match Style"), "edit-pasteStyle", "Edit/PasteStyle",
         &SuperMainMenu::editPasteStyle},
        {QT_TR_NOOP("Select All"), "edit-select-all", "Edit/SelectAll", &SuperMainMenu::editSelectAll},
    };
    for (const auto& entry : editEntries) {
        if (!entry.label) {
            editMenu->addSeparator();
            continue;
        }
        // Edit entries get no shortcut here, only a theme icon.
        addEntry(editMenu, tr(entry.label), QString(), QLatin1String(entry.key), entry.slot)
            ->setIcon(QIcon::fromTheme(QLatin1String(entry.icon)));
    }
    connect(editMenu, &QMenu::aboutToShow, this, &SuperMainMenu::aboutToShowEditMenu);

    viewMenu = new QMenu(tr("&View"), this);
    addEntry(viewMenu, tr("Stop"), QString(), QStringLiteral("View/Stop"), &SuperMainMenu::stop);
    addEntry(viewMenu, tr("Reload"), QStringLiteral("Ctrl+R"), QStringLiteral("View/Reload"),
             &SuperMainMenu::reload);
    viewMenu->addSeparator();
    addEntry(viewMenu, tr("Zoom In"), QStringLiteral("Ctrl++"), QStringLiteral("View/ZoomIn"),
             &SuperMainMenu::zoomIn);
    addEntry(viewMenu, tr("Zoom Out"), QStringLiteral("Ctrl+-"), QStringLiteral("View/ZoomOut"),
             &SuperMainMenu::zoomOut);
    addEntry(viewMenu, tr("Reset"), QStringLiteral("Ctrl+0"), QStringLiteral("View/Reset"),
             &SuperMainMenu::zoomReset);
    viewMenu->addSeparator();
    addEntry(viewMenu, tr("Toggle Full Screen"), QStringLiteral("Ctrl+Shift+F"),
             QStringLiteral("View/fullscreen"), &SuperMainMenu::fullScreen);
    connect(viewMenu, &QMenu::aboutToShow, this, &SuperMainMenu::aboutToShowViewMenu);

    // The history menu is given the same window so that it acts on that window's view.
    historyMenu = new HistoryMenu(this);
    historyMenu->setWindow(window);

    featureMenu = new QMenu(tr("F&eature"), this);
    addEntry(featureMenu, tr("Download Manager"), QStringLiteral("Ctrl+H"),
             QStringLiteral("Feature/DownloadManager"), &SuperMainMenu::showDownload);
    featureMenu->addSeparator();
    addEntry(featureMenu, tr("Enable Save Password"), QString(), QStringLiteral("Feature/PasswordManager"),
             &SuperMainMenu::doPasswordManager)
        ->setCheckable(true);
    addEntry(featureMenu, tr("Enable Quick Action"), QString(), QStringLiteral("Feature/QuickAction"),
             &SuperMainMenu::quickAction)
        ->setCheckable(true);
    addEntry(featureMenu, tr("Enable Screen Shot"), QString(), QStringLiteral("Feature/ScreenShot"),
             &SuperMainMenu::doScreenShortCut)
        ->setCheckable(true);
    connect(featureMenu, &QMenu::aboutToShow, this, &SuperMainMenu::aboutToShowFeatureMenu);

    helpMenu = new QMenu(tr("&Help"), this);
    addEntry(helpMenu, tr("Hide menubar"), QString(), QStringLiteral("Help/HideMenu"),
             &SuperMainMenu::hideMenubar);
    // Network Test is offered only when private deployment is off.
    if (!Settings::isEnablePrivateDeployment()) {
        addEntry(helpMenu, tr("Network Test"), QString(), QStringLiteral("Help/NetworkTest"),
                 &SuperMainMenu::networkTest);
    }
    addUnavailableEntry(helpMenu, tr("Check Version"), QString(), QStringLiteral("Help/CheckVersion"));
    addEntry(helpMenu, tr("Change Log"), QString(), QStringLiteral("Help/ChangeLog"),
             &SuperMainMenu::openChangeLog);
}

void SuperMainMenu::installIn(QMenuBar* menuBar)
{
    // Menus appear in the bar in this order; the cast gives the initializer list a single element
    // type.
    for (QMenu* menu :
         {fileMenu, editMenu, viewMenu, static_cast<QMenu*>(historyMenu), featureMenu, helpMenu})
        menuBar->addMenu(menu);
    // The same actions are also added to the window so their shortcuts are active on it.
    addActionsToWindow();
}

QMenu* SuperMainMenu::buildTrayMenu()
{
    // Change Log and Check Version use the same keys here as in the Help menu, and Download
    // Manager and Quit are registered under Help keys.
    trayMenu = new QMenu(tr("Help"), this);
    addEntry(trayMenu, tr("Download Manager"), QStringLiteral("Ctrl+H"),
             QStringLiteral("Help/DownloadManager"), &SuperMainMenu::showDownload);
    addUnavailableEntry(trayMenu, tr("Preferences"), QStringLiteral("Ctrl+,"),
                        QStringLiteral("Help/SettingOptions"));
    addEntry(trayMenu, tr("Change Log"), QString(), QStringLiteral("Help/ChangeLog"),
             &SuperMainMenu::openChangeLog);
    addUnavailableEntry(trayMenu, tr("Check Version"), QString(), QStringLiteral("Help/CheckVersion"));
    trayMenu->addSeparator();
    addEntry(trayMenu, tr("Quit"), QStringLiteral("Ctrl+q"), QStringLiteral("Help/Quit"),
             &SuperMainMenu::exitApp)
        ->setIcon(QIcon(QStringLiteral(":/images/singout.png")));
    return trayMenu;
}

void SuperMainMenu::addActionsToWindow()
{
    if (!window)
        return;
    // Walks the menus breadth first, queueing each submenu and adding every leaf action to the
    // window.
    QList<QMenu*> pending{fileMenu, editMenu, viewMenu, historyMenu, featureMenu, helpMenu};
    while (!pending.isEmpty()) {
        QMenu* menu = pending.takeFirst();
        for (QAction* action : menu->actions()) {
            if (QMenu* submenu = action->menu())
                pending.append(submenu);
            else
                window->addAction(action);
        }
    }
}

WebView* SuperMainMenu::currentView() const
{
    // Null when there is no window, so callers must check the result.
    return window ? window->currentWebView() : nullptr;
}

void SuperMainMenu::syncEnabled(const QString& key, bool enabled)
{
    // A key that was never registered gives null and is skipped.
    if (QAction* action = actionRegistry.value(key))
        action->setEnabled(enabled);
}

void SuperMainMenu::aboutToShowEditMenu()
{
    WebView* view = currentView();
    const struct {
        const char* key;
        QWebEnginePage::WebAction action;
    } entries[] = {{"Edit/Undo", QWebEnginePage::Undo},
                   {"Edit/Redo", QWebEnginePage::Redo},
                   {"Edit/Cut", QWebEnginePage::Cut},
                   {"Edit/Copy", QWebEnginePage::Copy},
                   {"Edit/Paste", QWebEnginePage::Paste},
                   {"Edit/PasteStyle", QWebEnginePage::PasteAndMatchStyle},
                   {"Edit/SelectAll", QWebEnginePage::SelectAll}};
    // Each Edit entry mirrors whether the view allows that web action; all of them are disabled
    // when there is no view.
    for (const auto& entry : entries)
        syncEnabled(QLatin1String(entry.key), view && view->isWebActionEnabled(entry.action));
}

void SuperMainMenu::aboutToShowViewMenu()
{
    WebView* view = currentView();
    syncEnabled(QStringLiteral("View/Stop"), view && view->isWebActionEnabled(QWebEnginePage::Stop));
    syncEnabled(QStringLiteral("View/Reload"), view && view->isWebActionEnabled(QWebEnginePage::Reload));
}

void SuperMainMenu::aboutToShowFeatureMenu()
{
    // Check marks are read fresh from Settings each time the menu opens, and default to unchecked.
    actionRegistry.value(QStringLiteral("Feature/ScreenShot"))
        ->setChecked(
            Settings::settingValue(ShortcutGroup, QStringLiteral("enableScreenShortcut"), false).toBool());
    actionRegistry.value(QStringLiteral("Feature/QuickAction"))
        ->setChecked(
            Settings::settingValue(ShortcutGroup, QStringLiteral("enableQuickAction"), false).toBool());
    actionRegistry.value(QStringLiteral("Feature/PasswordManager"))
        ->setChecked(Settings::generalValue(QStringLiteral("SavePasswordsOnSites"), false).toBool());
}

// Defines a slot that calls the method of the same name on the current view, if there is one.
#define FORWARD_TO_VIEW(slot)                                                                                \
    void SuperMainMenu::slot()                                                                               \
    {                                                                                                        \
        if (WebView* view = currentView())                                                                   \
            view->slot();                                                                                    \
    }
FORWARD_TO_VIEW(editUndo)
FORWARD_TO_VIEW(editRedo)
FORWARD_TO_VIEW(editCut)
FORWARD_TO_VIEW(editCopy)
FORWARD_TO_VIEW(editPaste)
FORWARD_TO_VIEW(editPasteStyle)
FORWARD_TO_VIEW(editSelectAll)
FORWARD_TO_VIEW(zoomIn)
FORWARD_TO_VIEW(zoomOut)
FORWARD_TO_VIEW(zoomReset)
#undef FORWARD_TO_VIEW

void SuperMainMenu::stop()
{
    WebView* view = currentView();
    // The enabled state is refreshed only when the View menu opens, so the shortcut path checks it
    // again here.
    if (view && view->isWebActionEnabled(QWebEnginePage::Stop))
        view->stop();
}

void SuperMainMenu::reload()
{
    WebView* view = currentView();
    if (view && view->isWebActionEnabled(QWebEnginePage::Reload))
        view->reload();
}

void SuperMainMenu::fullScreen()
{
    // Toggles: a full-screen window leaves full screen, any other window enters it.
    if (window)
        window->setFullScreenMode(!window->isFullScreen());
}

void SuperMainMenu::doScreenShortCut()
{
    // A checkable action has already flipped when triggered fires, so isChecked gives the new
    // state, which is saved before the application reloads the shortcut.
    Settings::setSettingValue(ShortcutGroup, QStringLiteral("enableScreenShortcut"),
                              actionRegistry.value(QStringLiteral("Feature/ScreenShot"))->isChecked());
    if (auto* application = WebApplication::instance())
        application->loadScreenCutShortcut();
}

void SuperMainMenu::quickAction()
{
    Settings::setSettingValue(ShortcutGroup, QStringLiteral("enableQuickAction"),
                              actionRegistry.value(QStringLiteral("Feature/QuickAction"))->isChecked());
    if (auto* application = WebApplication::instance())
        application->loadQuickAction();
}

void SuperMainMenu::doPasswordManager()
{
    Settings::setGeneralValue(QStringLiteral("SavePasswordsOnSites"),
                              actionRegistry.value(QStringLiteral("Feature/PasswordManager"))->isChecked());
}

void SuperMainMenu::showDownload()
{
    if (auto* application = WebApplication::instance())
        application->showDownloadManager();
}

void SuperMainMenu::showMinimized()
{
    if (window)
        window->showMinimized();
}

void SuperMainMenu::showMaximized()
{
    if (!window)
        return;
    // Toggles between maximized and normal size.
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void SuperMainMenu::showMenuBar()
{
    // Shows the menu if it is hidden and hides it otherwise.
    setVisible(isHidden());
}

void SuperMainMenu::closeWindow()
{
    if (window)
        window->close();
}

void SuperMainMenu::exitApp()
{
    if (window)
        window->exitFromMenu();
}

void SuperMainMenu::openChangeLog()
{
    // With a Chinese locale the URL ends in /windows/zh/changelog.html; otherwise it ends in
    // /windows/en/changelog.html.
    const QString language = Settings::isChineseLocale() ? QStringLiteral("zh") : QStringLiteral("en");
    ExternalUrl::open(QUrl(ServiceEndpoints::current().updateCdnBase + QStringLiteral("/windows/") +
                           language + QStringLiteral("/changelog.html")));
}

void SuperMainMenu::networkTest()
{
    // The window has no parent; it is kept in networkTestWindows so that the destructor deletes
    // any that remain. It is shown before its view starts loading.
    auto* testWindow = new PopManager();
    networkTestWindows.append(testWindow);
    testWindow->showCentered();
    testWindow->currentWebView()->load(QUrl(ServiceEndpoints::current().helpUrl));
}

void SuperMainMenu::hideMenubar()
{
    if (!window)
        return;
    // The hidden state is saved in the settings before the bar is hidden.
    Settings::setGeneralValue(QStringLiteral("windowmenuBarisshow"), false);
    window->menuBar()->hide();
}
