/*
 * Builds a History menu with Home, Back and Forward that act on the current web view of the window
 * given through setWindow; until a window is set, each action does nothing. While the menu is
 * open, Back and Forward are enabled according to that view's history, and closing the menu
 * enables them again.
 */
#include "browser/HistoryMenu.h"

#include "app/BaseWindow.h"
#include "browser/WebView.h"

#include <QWebEngineHistory>

HistoryMenu::HistoryMenu(QWidget* parent)
    : Menu(parent)
{
    setTitle(tr("History"));
    addAction(tr("Home"), this, &HistoryMenu::loadHomeUrl, QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    // Kept as members so that the show and hide handlers can toggle them.
    backAction = addAction(tr("Back"), this, &HistoryMenu::goBack, QKeySequence(QStringLiteral("Alt+Left")));
    forwardAction =
        addAction(tr("Forward"), this, &HistoryMenu::goForward, QKeySequence(QStringLiteral("Alt+Right")));
    connect(this, &QMenu::aboutToShow, this, &HistoryMenu::aboutToShowMenu);
    connect(this, &QMenu::aboutToHide, this, &HistoryMenu::aboutToHideMenu);
}

void HistoryMenu::setWindow(BaseWindow* owner)
{
    window = owner;
}

WebView* HistoryMenu::currentView() const
{
    return window ? window->currentWebView() : nullptr;
}

void HistoryMenu::goBack()
{
    if (WebView* view = currentView())
        view->pageBack();
}

void HistoryMenu::goForward()
{
    if (WebView* view = currentView())
        view->pageForward();
}

void HistoryMenu::loadHomeUrl()
{
    if (window)
        window->loadHomePage();
}

void HistoryMenu::aboutToShowMenu()
{
    WebView* view = currentView();
    // With no window or no view, both actions are disabled.
    backAction->setEnabled(view && view->history()->canGoBack());
    forwardAction->setEnabled(view && view->history()->canGoForward());
}

void HistoryMenu::aboutToHideMenu()
{
    // Enabled again so the shortcuts work while the menu is closed.
    backAction->setEnabled(true);
    forwardAction->setEnabled(true);
}
