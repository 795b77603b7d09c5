#pragma once

#include "app/BaseWindow.h"

#include <QSystemTrayIcon>

class WebView;

// The window that shows the service's web application. Closing it hides it into the tray unless
// the user asked to quit on close.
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
    QSystemTrayIcon* systemTrayIcon() const { return trayIcon; }

    static bool unreadIndicator;

public slots:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void exitApp();
    void showFromCommandH();
    void handleWebViewTitleChanged(const QString& title);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restoreGeometryOrCentre();
    void createSinglePageView();
    void createTrayIcon();
    void loadPage(const QString& page);

    QSystemTrayIcon* trayIcon = nullptr;
    WebView* singleView = nullptr;
};
