/*
 * Declares the tab container of a window. Its signals carry only the current tab's state, and its
 * slots open, close, switch, clone and reload tabs by index.
 */
#pragma once

#include <QIcon>
#include <QTabWidget>
#include <QUrl>
#include <QWebEnginePage>

class BaseWindow;
class WebView;

// One view per tab in multi-tab mode. Forwards the current tab's state to the window.
class TabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit TabWidget(BaseWindow* window, QWidget* parent = nullptr);

    WebView* currentWebView() const;
    WebView* webView(int index) const;

signals:
    void linkHovered(const QString& link);
    void loadProgress(int progress);
    void titleChanged(const QString& title);
    void urlChanged(const QUrl& url);
    void iconChanged(const QIcon& icon);
    void webActionEnabledChanged(QWebEnginePage::WebAction action, bool enabled);

public slots:
    void setUrl(const QUrl& url);
    void triggerWebPageAction(QWebEnginePage::WebAction action);
    // With makeCurrent false the tab opens in the background, as cloneTab uses it.
    WebView* createTab(bool makeCurrent = true);
    WebView* createTabFromUrl();
    void nextTab();
    void previousTab();
    void closeTab(int index);
    void switchTab();
    void handleCurrentChanged(int index);
    void handleContextMenuRequested(const QPoint& pos);
    void cloneTab(int index);
    void closeOtherTabs(int index);
    void reloadAllTabs();
    void reloadTab(int index);

private:
    WebView* makeTabView();
    void wireView(WebView* view);
    bool isCurrent(WebView* view) const;

    // Parent of the last-tab dialog, and the window whose exitFromMenu runs when the last tab
    // closes. It is never deleted here.
    BaseWindow* window = nullptr;
};
