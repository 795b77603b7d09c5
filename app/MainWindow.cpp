#include "app/MainWindow.h"

#include "app/ServiceEndpoints.h"
#include "app/Settings.h"
#include "app/SettingsKeys.h"
#include "app/WindowDecoration.h"
#include "browser/WebPage.h"
#include "browser/WebView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QString NormalTrayImage = QStringLiteral(":/images/windowstrayicon/windowsWhite.png");

} // namespace

bool MainWindow::unreadIndicator = false;

MainWindow::MainWindow(QWidget* parent)
    : BaseWindow(parent)
{
    setToolButtonStyle(Qt::ToolButtonFollowStyle);
    decorateWindow(this);
    restoreGeometryOrCentre();
    // Multi-tab and browser modes build their own central widget; until they do, every mode shows
    // the one view.
    createSinglePageView();
    createTrayIcon();
    applyMenuBarVisibility();
}

void MainWindow::restoreGeometryOrCentre()
{
    const QByteArray saved =
        Settings::settingValue(SettingsKeys::WindowGeometryGroup, SettingsKeys::MainWindowSize).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    resize(int(available.width() * 0.9), int(available.height() * 0.9));
    move((available.width() - width()) / 2, (available.height() - height()) / 2);
}

void MainWindow::createSinglePageView()
{
    singleView = new WebView(this, this);
    singleView->attachPage(new WebPage(singleView));
    connect(singleView, &WebView::titleChanged, this, &MainWindow::handleWebViewTitleChanged);
    connect(singleView, &WebView::fullScreenRequested, this, &MainWindow::setFullScreenMode);
    setCentralWidget(singleView);
}

void MainWindow::createTrayIcon()
{
    trayIcon = new QSystemTrayIcon(QIcon(NormalTrayImage), this);
    trayIcon->setToolTip(QStringLiteral("Quorvana"));
    trayIcon->setVisible(true);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconActivated);
}

WebView* MainWindow::currentWebView()
{
    return singleView;
}

void MainWindow::loadHomePage()
{
    loadPage(Settings::defaultMainPage());
}

void MainWindow::loadStartPage()
{
    QString page = Settings::defaultMainPage();
    if (Settings::generalValue(SettingsKeys::AutoSavePage, true).toBool() &&
        !Settings::isEnablePrivateDeployment()) {
        const QString last =
            Settings::settingValue(SettingsKeys::OtherGroup, SettingsKeys::TheLastPage, page).toString();
        if (!last.contains(ServiceEndpoints::current().accountHost))
            page = last;
    }
    loadPage(page);
}

void MainWindow::loadPage(const QString& page)
{
    singleView->load(QUrl::fromUserInput(page));
    singleView->setFocus();
    show();
}

void MainWindow::saveWindowState()
{
    Settings::setSettingValue(SettingsKeys::WindowGeometryGroup, SettingsKeys::MainWindowSize,
                              saveGeometry());
    if (!Settings::generalValue(SettingsKeys::AutoSavePage, true).toBool())
        return;
    WebView* view = currentWebView();
    if (!view)
        return;
    const QString url = view->url().toString();
    const ServiceEndpoints& endpoints = ServiceEndpoints::current();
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

void MainWindow::showFromCommandH()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, !(windowFlags() & Qt::WindowStaysOnTopHint));
    show();
    raise();
    activateWindow();
}

void MainWindow::handleWebViewTitleChanged(const QString& title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Quorvana") : title);
    restoreTrayIcon();
}

void MainWindow::iconActivated(QSystemTrayIcon::ActivationReason reason)
{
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        restoreTrayIcon();
    BaseWindow::changeEvent(event);
}
