#pragma once

#include "app/BaseWindow.h"

#include <QIcon>
#include <QSystemTrayIcon>
#include <QWebEnginePage>

class MainMenu;
class QProgressBar;
class QToolButton;
class SuperMainMenu;
class TabWidget;
class UrlLineEdit;
class WebView;

// The window that shows the service's web application: one view, or tabs (with a navigation
// toolbar in browser mode), chosen once from the settings. Closing it hides it into the tray
// unless the user asked to quit on close.
class MainWindow final : public BaseWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    WebView* currentWebView() override;
    void loadHomePage() override;
    void exitFromMenu() override;

    void loadStartPage();
    void saveWindowState();
    void runJavaScript(const QString& code);
    void restoreTrayIcon();
    // The tray icon shows the unread picture until the window is used again.
    void showUnreadIndicator();
    QSystemTrayIcon* systemTrayIcon() const { return trayIcon; }
    TabWidget* tabs() const { return tabWidget; }

    static bool unreadIndicator;

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void exitApp();
    void showFromCommandH();
    void handleWebViewTitleChanged(const QString& title);
    void handleWebViewLoadProgress(int progress);
    void handleWebViewUrlChanged(const QUrl& url);
    void handleWebViewIconChanged(const QIcon& icon);
    void handleWebActionEnabledChanged(QWebEnginePage::WebAction action, bool enabled);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restoreGeometryOrCentre();
    void createSinglePageView();
    void createTabs();
    void createNavigationToolbar();
    void createMenusAndTray();
    void loadPage(const QString& page);

    QSystemTrayIcon* trayIcon = nullptr;
    WebView* singleView = nullptr;
    TabWidget* tabWidget = nullptr;
    MainMenu* mainMenu = nullptr;
    SuperMainMenu* superMainMenu = nullptr;
    UrlLineEdit* urlLineEdit = nullptr;
    QProgressBar* progressLine = nullptr;
    QAction* backAction = nullptr;
    QAction* forwardAction = nullptr;
    QAction* stopReloadAction = nullptr;
    QMenu* toolbarMenu = nullptr;
    QToolButton* mainMenuButton = nullptr;
    QIcon stopIcon;
    QIcon reloadIcon;
};
