/*
 * Builds the main window in one of two layouts, chosen from the settings at construction: a single
 * WebView, or a TabWidget with an address line and a thin progress bar. The window then takes a
 * menu set shared across the process and owns a tray icon. Page signals from the view or the tabs
 * reach the handle slots, which update the title, progress bar, toolbar actions and address line.
 * Window geometry and the last page go back to the settings store on close or exit. The static
 * unreadIndicator records whether the tray shows the unread picture, and activation, title changes
 * and tray clicks clear it.
 */
#include "app/MainWindow.h"

#include "app/ServiceEndpoints.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "app/WindowDecoration.h"
#include "browser/MainMenu.h"
#include "browser/MenuStyle.h"
#include "browser/SuperMainMenu.h"
#include "browser/TabWidget.h"
#include "browser/UrlLineEdit.h"
#include "browser/WebPage.h"
#include "browser/WebView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NormalTrayImage = QStringLiteral(":/images/windowstrayicon/windowsWhite.png");
const QString UnreadTrayImage = QStringLiteral(":/images/windowstrayicon/windowsBlue.png");

} // namespace

// Static, so one flag serves every MainWindow in the process; it is true only from
// showUnreadIndicator until the next restoreTrayIcon that finds a tray icon.
bool MainWindow::unreadIndicator = false;

MainWindow::MainWindow(QWidget* parent)
    : BaseWindow(parent)
{
    setToolButtonStyle(Qt::ToolButtonFollowStyle);
    decorateWindow(this);
    restoreGeometryOrCentre();
    // Single-page mode holds only when both browser mode and tabs are off; exactly one of
    // singleView and tabWidget is then created, and the other stays null for the window's life.
    if (Settings::isSinglePageMode())
        createSinglePageView();
    else
        createTabs();
    createMenusAndTray();
}

void MainWindow::restoreGeometryOrCentre()
{
    const QByteArray saved =
        Settings::settingValue(SettingsKeys::WindowGeometryGroup, SettingsKeys::MainWindowSize).toByteArray();
    // An empty or unreadable saved geometry falls through to the centred default below.
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Example: on a 1920x1080 available area the window becomes 1728x972 and moves to (96, 54).
    resize(int(available.width() * 0.9), int(available.height() * 0.9));
    move((available.width() - width()) / 2, (available.height() - height()) / 2);
}

void MainWindow::createSinglePageView()
{
    singleView = new WebView(this, this);
    singleView->attachPage(new WebPage(singleView));
    connect(singleView, &WebView::titleChanged, this, &MainWindow::handleWebViewTitleChanged);
    // Only this view's full-screen request is wired here; in tab mode createTabs wires only the
    // first tab's.
    connect(singleView, &WebView::fullScreenRequested, this, &MainWindow::setFullScreenMode);
    setCentralWidget(singleView);
}

void MainWindow::createTabs()
{
    tabWidget = new TabWidget(this, this);
    urlLineEdit = new UrlLineEdit(this);
    progressLine = new QProgressBar(this);

    // Browser mode gets the navigation toolbar and its menu; without it, Ctrl+T and Ctrl+W are
    // bound here instead.
    if (Settings::isCheckBrowser()) {
        createNavigationToolbar();
    } else {
        auto* newTab = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
        connect(newTab, &QShortcut::activated, tabWidget, &TabWidget::createTabFromUrl);
        auto* closeTab = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), this);
        connect(closeTab, &QShortcut::activated, this,
                [this] { tabWidget->closeTab(tabWidget->currentIndex()); });
    }
    addToolBarBreak();
    // One pixel high and without text, the bar shows as a thin red line above the tabs in the
    // layout below.
    progressLine->setMaximumHeight(1);
    progressLine->setTextVisible(false);
    progressLine->setStyleSheet(
        QStringLiteral("QProgressBar {border: 0px } QProgressBar::chunk { background-color: red; }"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(progressLine);
    layout->addWidget(tabWidget);
    setCentralWidget(central);

    connect(tabWidget, &TabWidget::titleChanged, this, &MainWindow::handleWebViewTitleChanged);
    connect(tabWidget, &TabWidget::loadProgress, this, &MainWindow::handleWebViewLoadProgress);
    connect(tabWidget, &TabWidget::urlChanged, this, &MainWindow::handleWebViewUrlChanged);
    connect(tabWidget, &TabWidget::iconChanged, this, &MainWindow::handleWebViewIconChanged);
    connect(tabWidget, &TabWidget::webActionEnabledChanged, this, &MainWindow::handleWebActionEnabledChanged);
    // Pressing Enter resets the address line's icon to the default until the new page reports its
    // own through handleWebViewIconChanged.
    connect(urlLineEdit, &QLineEdit::returnPressed, this, [this] {
        urlLineEdit->setFavIcon(QIcon(QStringLiteral(":/images/toolbar/defaulticon.png")));
        tabWidget->setUrl(urlLineEdit->url());
    });

    urlLineEdit->setFavIcon(QIcon(QStringLiteral(":/images/toolbar/defaulticon.png")));
    WebView* first = tabWidget->createTab(true);
    connect(first, &WebView::fullScreenRequested, this, &MainWindow::setFullScreenMode);
}

void MainWindow::createNavigationToolbar()
{
    mainMenu = new MainMenu(tabWidget, this);
    toolbarMenu = new QMenu(this);
    mainMenu->addActionsTo(toolbarMenu);
    auto* focusAddress = new QShortcut(QKeySequence(QStringLiteral("Alt+D")), this);
    connect(focusAddress, &QShortcut::activated, this, [this] {
        urlLineEdit->setFocus();
        urlLineEdit->selectAll();
    });

    QToolBar* toolbar = addToolBar(tr("Navigation"));
    toolbar->setAllowedAreas(Qt::TopToolBarArea);
    toolbar->setMovable(false);
    // The toolbar is fixed at the top, and its toggle action is disabled so the navigation bar
    // cannot be hidden.
    toolbar->toggleViewAction()->setEnabled(false);

    stopIcon = QIcon(QStringLiteral(":/images/toolbar/process-stop.png"));
    reloadIcon = QIcon(QStringLiteral(":/images/toolbar/view-refresh.png"));
    backAction = toolbar->addAction(QIcon(QStringLiteral(":/images/toolbar/go-previous.png")), QString());
    connect(backAction, &QAction::triggered, this,
            [this] { tabWidget->triggerWebPageAction(QWebEnginePage::Back); });
    forwardAction = toolbar->addAction(QIcon(QStringLiteral(":/images/toolbar/go-next.png")), QString());
    connect(forwardAction, &QAction::triggered, this,
            [this] { tabWidget->triggerWebPageAction(QWebEnginePage::Forward); });
    stopReloadAction = toolbar->addAction(reloadIcon, QString());
    // The action's data holds the web action to trigger; handleWebViewLoadProgress switches it
    // between Reload and Stop, so one button serves both.
    stopReloadAction->setData(QWebEnginePage::Reload);
    connect(stopReloadAction, &QAction::triggered, this, [this] {
        tabWidget->triggerWebPageAction(QWebEnginePage::WebAction(stopReloadAction->data().toInt()));
    });
    toolbar->addWidget(urlLineEdit);

    mainMenuButton = new QToolButton(toolbar);
    mainMenuButton->setObjectName(QStringLiteral("navigation-button-supermenu"));
    mainMenuButton->setMenu(toolbarMenu);
    mainMenuButton->setPopupMode(QToolButton::InstantPopup);
    mainMenuButton->setToolTip(tr("Main Menu"));
    mainMenuButton->setAutoRaise(true);
    mainMenuButton->setFocusPolicy(Qt::NoFocus);
    mainMenuButton->setIcon(QIcon(QStringLiteral(":/images/toolbar/navigation-supermenu.png")));
    toolbar->addWidget(mainMenuButton);

    // Icons are sized to the address line's height so that the buttons and the line match in one
    // row.
    const int side = urlLineEdit->sizeHint().height();
    toolbar->setIconSize(QSize(side, side));
}

void MainWindow::createMenusAndTray()
{
    // The first window builds the menus, styles them and registers them process-wide; later
    // windows reuse the registered instance instead of building another.
    if (!SuperMainMenu::processWide()) {
        auto* menus = new SuperMainMenu(this);
        menus->buildMenus();
        menus->installIn(menuBar());
        menuBar()->setStyleSheet(MenuStyle::menuBar());
        menus->setStyleSheet(MenuStyle::windowMenus());
        SuperMainMenu::setProcessWide(menus);
    }
    superMainMenu = SuperMainMenu::processWide();

    trayIcon = new QSystemTrayIcon(QIcon(NormalTrayImage), this);
    trayIcon->setContextMenu(superMainMenu->buildTrayMenu());
    trayIcon->setToolTip(QStringLiteral("Quorvana"));
    trayIcon->setVisible(true);
    applyMenuBarVisibility();
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconActivated);
}

WebView* MainWindow::currentWebView()
{
    return singleView ? singleView : tabWidget->currentWebView();
}

void MainWindow::loadHomePage()
{
    loadPage(Settings::defaultMainPage());
}

void MainWindow::loadStartPage()
{
    QString page = Settings::defaultMainPage();
    // A remembered page is considered only when auto-save is on (default true) and private
    // deployment is off.
    if (Settings::generalValue(SettingsKeys::AutoSavePage, true).toBool() &&
        !Settings::isEnablePrivateDeployment()) {
        const QString last =
            Settings::settingValue(SettingsKeys::OtherGroup, SettingsKeys::TheLastPage, page).toString();
        // A remembered page whose text contains the account host is passed over, and the default
        // main page loads instead; the match is a plain substring test on the whole URL.
        if (!last.contains(ServiceEndpoints::current().accountHost))
            page = last;
    }
    loadPage(page);
}

void MainWindow::loadPage(const QString& page)
{
    const QUrl url = QUrl::fromUserInput(page);
    if (singleView) {
        singleView->load(url);
        singleView->setFocus();
        // Only the single view shows the window here; in tab mode nothing in this method shows it.
        show();
    } else {
        urlLineEdit->setUrl(url);
        tabWidget->setUrl(url);
    }
}

void MainWindow::saveWindowState()
{
    // Geometry is saved on every call, even when page auto-save is off.
    Settings::setSettingValue(SettingsKeys::WindowGeometryGroup, SettingsKeys::MainWindowSize,
                              saveGeometry());
    if (!Settings::generalValue(SettingsKeys::AutoSavePage, true).toBool())
        return;
    WebView* view = currentWebView();
    if (!view)
        return;
    const QString url = view->url().toString();
    const ServiceEndpoints& endpoints = ServiceEndpoints::current();
    // The page is remembered only when it is off the account host and both the default main page
    // and the current URL contain the service domain; otherwise TheLastPage keeps its earlier
    // value.
    if (!url.contains(endpoints.accountHost) &&
        Settings::defaultMainPage().contains(endpoints.serviceDomain) &&
        url.contains(endpoints.serviceDomain)) {
        Settings::setSettingValue(SettingsKeys::OtherGroup, SettingsKeys::TheLastPage, url);
    }
}

void MainWindow::exitFromMenu()
{
    saveWindowState();
    QCoreApplication::quit();
}

void MainWindow::exitApp()
{
    exitFromMenu();
}

void MainWindow::runJavaScript(const QString& code)
{
    if (WebView* view = currentWebView())
        view->page()->runJavaScript(code);
}

void MainWindow::restoreTrayIcon()
{
    if (unreadIndicator && trayIcon) {
        trayIcon->setIcon(QIcon(NormalTrayImage));
        unreadIndicator = false;
    }
}

void MainWindow::showUnreadIndicator()
{
    if (!trayIcon)
        return;
    trayIcon->setIcon(QIcon(UnreadTrayImage));
    unreadIndicator = true;
}

void MainWindow::showFromCommandH()
{
    // Each call flips the stay-on-top hint, so alternate calls pin and unpin the window; changing
    // a window flag hides the window, hence the show that follows.
    setWindowFlag(Qt::WindowStaysOnTopHint, !(windowFlags() & Qt::WindowStaysOnTopHint));
    show();
    raise();
    activateWindow();
}

void MainWindow::handleWebViewTitleChanged(const QString& title)
{
    // An empty page title falls back to the application name, and every title change clears the
    // unread tray picture.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Quorvana") : title);
    restoreTrayIcon();
}

void MainWindow::handleWebViewLoadProgress(int progress)
{
    // Progress 0 and 100 count as idle. Example: 42 shows the bar and turns the button into Stop,
    // while 100 hides the bar and sets its value back to 0 for the next load.
    const bool loading = progress >= 1 && progress <= 99;
    progressLine->setVisible(loading);
    // The stop and reload action exists only in browser mode, hence the null test.
    if (stopReloadAction) {
        stopReloadAction->setData(loading ? QWebEnginePage::Stop : QWebEnginePage::Reload);
        stopReloadAction->setIcon(loading ? stopIcon : reloadIcon);
        stopReloadAction->setToolTip(loading ? tr("Stop loading the current page")
                                             : tr("Reload the current page"));
    }
    progressLine->setValue(progress < 100 ? progress : 0);
}

void MainWindow::handleWebActionEnabledChanged(QWebEnginePage::WebAction action, bool enabled)
{
    switch (action) {
    case QWebEnginePage::Back:
        if (backAction)
            backAction->setEnabled(enabled);
        break;
    case QWebEnginePage::Forward:
        if (forwardAction)
            forwardAction->setEnabled(enabled);
        break;
    // Enabling of Stop and Reload is ignored because the combined button follows load progress
    // instead.
    case QWebEnginePage::Stop:
    case QWebEnginePage::Reload:
        break;
    default:
        qWarning("Unhandled webActionChanged singal");
    }
}

void MainWindow::handleWebViewUrlChanged(const QUrl& url)
{
    urlLineEdit->setUrl(url);
    if (url.isEmpty())
        urlLineEdit->setFocus();
}

void MainWindow::handleWebViewIconChanged(const QIcon& icon)
{
    urlLineEdit->setFavIcon(icon);
}

void MainWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click changes the window; any activation, such as a context-menu request, still
    // clears the unread picture below.
    if (reason == QSystemTrayIcon::Trigger) {
        if (isMinimized())
            showNormal();
        else
            showMaximized();
        raise();
        activateWindow();
    }
    restoreTrayIcon();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // With quit-on-close set, closing becomes a full exit through exitFromMenu; otherwise only the
    // state is saved and the event accepted, without calling quit.
    if (Settings::generalValue(QStringLiteral("isQuitWhenClose"), false).toBool()) {
        exitFromMenu();
        event->accept();
        return;
    }
    saveWindowState();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    // Activating the window by any means clears the unread tray picture before the base class
    // handles the event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        restoreTrayIcon();
    BaseWindow::changeEvent(event);
}
