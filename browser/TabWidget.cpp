/*
 * Keeps one web view per tab and relays the current tab's title, address, icon, load progress,
 * hovered link and back/forward/stop/reload state to the window through its own signals.
 * makeTabView builds each view, attaches a WebPage and wires the view's signals to handlers. Those
 * handlers find the tab by its view, so they keep working after tabs are dragged to new places.
 * When the current tab changes, handleCurrentChanged re-emits the whole state of the new view at
 * once, so listeners never mix two tabs' values. Closing goes through closeTab, which asks before
 * the last tab goes and then calls the window's exitFromMenu.
 */
#include "browser/TabWidget.h"

#include "app/BaseWindow.h"
#include "app/Settings.h"
#include "browser/WebPage.h"
#include "browser/WebView.h"

#include <QMenu>
#include <QMessageBox>
#include <QTabBar>

namespace {

// Used for tabs whose page reports no icon, and for the empty state when no tab is left.
QIcon defaultIcon()
{
    return QIcon(QStringLiteral(":/images/toolbar/defaulticon.png"));
}

QIcon iconOrDefault(const QIcon& icon)
{
    return icon.isNull() ? defaultIcon() : icon;
}

// These four page actions have their enabled state pushed to the window on a tab switch.
// WebView::attachPage forwards changes of the same four while a tab stays current.
constexpr QWebEnginePage::WebAction ReportedActions[] = {QWebEnginePage::Back, QWebEnginePage::Forward,
                                                         QWebEnginePage::Stop, QWebEnginePage::Reload};

} // namespace

TabWidget::TabWidget(BaseWindow* window, QWidget* parent)
    : QTabWidget(parent)
    , window(window)
{
    setTabsClosable(true);
    setStyleSheet(QStringLiteral("QTabBar::close-button{image:url(:/images/toolbar/closetab.png);}"));
    // When the current tab is closed, the tab that was active before it becomes current, not its
    // neighbour.
    tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    setMovable(true);
    // The tab bar then emits customContextMenuRequested instead of showing a default menu, so
    // handleContextMenuRequested can offer tab actions.
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    setDocumentMode(true);
    setElideMode(Qt::ElideRight);

    connect(tabBar(), &QTabBar::customContextMenuRequested, this, &TabWidget::handleContextMenuRequested);
    connect(tabBar(), &QTabBar::tabCloseRequested, this, &TabWidget::closeTab);
    connect(tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        // Index -1 means the double-click hit the empty part of the bar, not a tab; that opens a
        // blank tab and makes it current.
        if (index == -1)
            createTab(true);
    });
    connect(this, &QTabWidget::currentChanged, this, &TabWidget::handleCurrentChanged);
}

WebView* TabWidget::currentWebView() const
{
    return webView(currentIndex());
}

WebView* TabWidget::webView(int index) const
{
    return qobject_cast<WebView*>(widget(index));
}

bool TabWidget::isCurrent(WebView* view) const
{
    return currentWidget() == view;
}

WebView* TabWidget::makeTabView()
{
    auto* view = new WebView(window, this);
    // The page must be attached before wireView, because wireView connects to view->page(). Wired
    // earlier, those connections would go to the view's default page instead of this WebPage.
    view->attachPage(new WebPage(view));
    wireView(view);
    return view;
}

void TabWidget::wireView(WebView* view)
{
    // Tabs move, so every handler looks the tab up by its view.
    connect(view, &QWebEngineView::titleChanged, this, [this, view](const QString& title) {
        // Here -1 means the view's tab was already removed while the view waits for deleteLater,
        // so there is no tab to update.
        const int index = indexOf(view);
        if (index != -1)
            setTabText(index, title);
        if (isCurrent(view))
            emit titleChanged(title);
    });
    connect(view, &QWebEngineView::urlChanged, this, [this, view](const QUrl& url) {
        const int index = indexOf(view);
        if (index != -1)
            tabBar()->setTabData(index, url);
        if (isCurrent(view))
            emit urlChanged(url);
    });
    connect(view, &QWebEngineView::loadProgress, this, [this, view](int progress) {
        if (isCurrent(view))
            emit loadProgress(progress);
    });
    connect(view->page(), &QWebEnginePage::linkHovered, this, [this, view](const QString& link) {
        if (isCurrent(view))
            emit linkHovered(link);
    });
    connect(view->page(), &QWebEnginePage::iconChanged, this, [this, view](const QIcon& pageIcon) {
        // A page without an icon gets the default icon, both on its tab and in the forwarded
        // signal.
        const QIcon icon = iconOrDefault(pageIcon);
        const int index = indexOf(view);
        if (index != -1)
            setTabIcon(index, icon);
        if (isCurrent(view))
            emit iconChanged(icon);
    });
    connect(view, &WebView::webActionEnabledChanged, this,
            [this, view](QWebEnginePage::WebAction action, bool enabled) {
                if (isCurrent(view))
                    emit webActionEnabledChanged(action, enabled);
            });
    connect(view, &QWebEngineView::loadStarted, this, [this, view] {
        const int index = indexOf(view);
        // While a load runs, the tab shows a refresh icon until the next iconChanged sets the
        // page's icon again.
        if (index != -1)
            setTabIcon(index, QIcon(QStringLiteral(":/images/toolbar/view-refresh.png")));
    });
    connect(view->page(), &QWebEnginePage::windowCloseRequested, this, [this, view] {
        // A page that closes itself from script closes its tab through the same path as the close
        // button, including the last-tab question.
        const int index = indexOf(view);
        if (index != -1)
            closeTab(index);
    });
}

void TabWidget::setUrl(const QUrl& url)
{
    // With no tab there is no view and the call does nothing. Otherwise focus goes back to the
    // page, so keys reach it.
    if (WebView* view = currentWebView()) {
        view->load(url);
        view->setFocus();
    }
}

void TabWidget::triggerWebPageAction(QWebEnginePage::WebAction action)
{
    if (WebView* view = currentWebView()) {
        view->triggerPageAction(action);
        view->setFocus();
    }
}

WebView* TabWidget::createTab(bool makeCurrent)
{
    WebView* view = makeTabView();
    addTab(view, tr("(Untitled)"));
    if (makeCurrent)
        setCurrentWidget(view);
    return view;
}

WebView* TabWidget::createTabFromUrl()
{
    WebView* view = makeTabView();
    addTab(view, tr("(Untitled)"));
    // Unlike createTab, this loads the configured main page and leaves the current tab unchanged.
    // fromUserInput turns a bare host into a full URL.
    view->load(QUrl::fromUserInput(Settings::defaultMainPage()));
    return view;
}

void TabWidget::nextTab()
{
    // Wraps from the last tab to the first: with 3 tabs and tab 2 current, (2 + 1) % 3 selects tab
    // 0. The count check keeps the modulo from dividing by zero.
    if (count() > 0)
        setCurrentIndex((currentIndex() + 1) % count());
}

void TabWidget::previousTab()
{
    // Adding count() keeps the left side non-negative: with 3 tabs and tab 0 current, (0 - 1 + 3)
    // % 3 selects tab 2.
    if (count() > 0)
        setCurrentIndex((currentIndex() - 1 + count()) % count());
}

void TabWidget::switchTab()
{
    // With exactly one tab there is nothing to switch to; with none, nextTab itself returns.
    if (count() != 1)
        nextTab();
}

void TabWidget::closeTab(int index)
{
    // Only the last tab asks for confirmation. No, which is also the default button, keeps the tab
    // open.
    if (count() <= 1) {
        const auto answer = QMessageBox::warning(
            window, QString(), tr("There are %1 tabs open\nDo you want to quit anyway?").arg(count()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::No)
            return;
    }
    WebView* view = webView(index);
    if (!view)
        return;
    // After Yes on the last tab, the window's exitFromMenu runs, and the tab is still removed and
    // its view deleted afterwards.
    if (count() == 1) {
        if (window)
            window->exitFromMenu();
    }
    // Focus is read before removeTab, since removing the widget changes which widget holds it. The
    // view may hold focus through its focus proxy rather than itself.
    const bool hadFocus = view->hasFocus() || (view->focusProxy() && view->focusProxy()->hasFocus());
    removeTab(index);
    // The new current tab takes focus only when the closed tab had it, so closing a background tab
    // leaves focus where it was.
    if (hadFocus && count() > 0) {
        if (WebView* current = currentWebView())
            current->setFocus();
    }
    // Deletion is deferred because closeTab can be reached from the view's own
    // windowCloseRequested signal. Deleting the sender during its emission would remove it from
    // under the running handler.
    view->deleteLater();
}

void TabWidget::handleCurrentChanged(int index)
{
    WebView* view = webView(index);
    // Index -1 arrives when the last tab has been removed. Listeners then get an empty title and
    // address, zero progress, the default icon, and only Reload enabled.
    if (!view) {
        emit titleChanged(QString());
        emit loadProgress(0);
        emit urlChanged(QUrl());
        emit iconChanged(defaultIcon());
        for (const auto action : ReportedActions)
            emit webActionEnabledChanged(action, action == QWebEnginePage::Reload);
        return;
    }
    // A tab that has no address yet leaves focus where it is.
    if (!view->url().isEmpty())
        view->setFocus();
    emit titleChanged(view->title());
    emit loadProgress(view->loadingProgress());
    emit urlChanged(view->url());
    emit iconChanged(iconOrDefault(view->icon()));
    for (const auto action : ReportedActions)
        emit webActionEnabledChanged(action, view->isWebActionEnabled(action));
}

void TabWidget::handleContextMenuRequested(const QPoint& pos)
{
    QMenu menu;
    menu.addAction(tr("New &Tab"), this, &TabWidget::createTabFromUrl, QKeySequence::AddTab);
    // The clicked index is captured by value in each entry's lambda. On the empty part of the bar,
    // only New Tab is offered.
    const int index = tabBar()->tabAt(pos);
    if (index != -1) {
        menu.addAction(tr("Clone Tab"), this, [this, index] { cloneTab(index); });
        menu.addSeparator();
        menu.addAction(
            tr("Close Tab"), this, [this, index] { closeTab(index); },
            QKeySequence(QStringLiteral("Ctrl+W")));
        menu.addAction(tr("Close &Other Tabs"), this, [this, index] { closeOtherTabs(index); });
    } else {
        menu.addSeparator();
    }
    menu.exec(QCursor::pos());
}

void TabWidget::cloneTab(int index)
{
    WebView* source = webView(index);
    if (!source)
        return;
    // The clone opens in the background and makes a fresh load of the source's address. The
    // source's history and page state are not carried over.
    WebView* view = createTab(false);
    if (!source->url().isEmpty())
        view->load(source->url());
}

void TabWidget::closeOtherTabs(int index)
{
    // Tabs above index are closed first, from the end, so index itself does not shift; the ones
    // below go next, highest first. With 5 tabs and index 2, tabs 4 and 3 close, then 1 and 0,
    // leaving the chosen tab alone at index 0. At least two tabs remain before each close, so
    // closeTab never asks the last-tab question.
    if (index < 0 || index >= count())
        return;
    for (int i = count() - 1; i > index; --i)
        closeTab(i);
    for (int i = index - 1; i >= 0; --i)
        closeTab(i);
}

void TabWidget::reloadAllTabs()
{
    for (int i = 0; i < count(); ++i) {
        if (WebView* view = webView(i))
            view->reload();
    }
}

void TabWidget::reloadTab(int index)
{
    if (WebView* view = webView(index))
        view->reload();
}
