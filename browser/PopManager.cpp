/*
 * Sets up a window holding one WebView with its own WebPage and a full SuperMainMenu on its menu
 * bar. The page title becomes the window title, and full-screen requests go to setFullScreenMode.
 * showCentered sizes the window to two thirds of the primary screen's available area and centres
 * it there.
 */
#include "browser/PopManager.h"

#include "app/Settings.h"
#include "app/WindowDecoration.h"
#include "browser/MenuStyle.h"
#include "browser/SuperMainMenu.h"
#include "browser/WebPage.h"
#include "browser/WebView.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

PopManager::PopManager(QWidget* parent)
    : BaseWindow(parent)
{
    isPageOpenedWindow = 1;
    decorateWindow(this);

    view = new WebView(this, this);
    view->attachPage(new WebPage(view));
    connect(view, &QWebEngineView::titleChanged, this, &PopManager::webTitleChanged);
    connect(view, &WebView::fullScreenRequested, this, &PopManager::setFullScreenMode);

    menu = new SuperMainMenu(this, this);
    // buildMenus must come before installIn, which only adds the menus that buildMenus created.
    menu->buildMenus();
    menu->installIn(menuBar());
    menuBar()->setStyleSheet(MenuStyle::menuBar());
    menu->setStyleSheet(MenuStyle::windowMenus());

    setCentralWidget(view);
}

void PopManager::loadHomePage()
{
    // fromUserInput turns a bare host name from the settings into a full URL.
    view->load(QUrl::fromUserInput(Settings::defaultMainPage()));
}

void PopManager::exitFromMenu()
{
    close();
}

void PopManager::showCentered()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    resize(int(available.width() / 1.5), int(available.height() / 1.5));
    // For an available area of 1920x1040 the window becomes 1280x693 and moves to (320, 173).
    move((available.width() - width()) / 2, (available.height() - height()) / 2);
    show();
}

void PopManager::webTitleChanged(const QString& title)
{
    setWindowTitle(title);
}
