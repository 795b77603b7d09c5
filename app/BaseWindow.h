#pragma once

#include <QMainWindow>

class WebView;

// What the main window and the window for page-opened content share.
class BaseWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit BaseWindow(QWidget* parent = nullptr);

    int isPageOpenedWindow = 0;
    Qt::WindowStates savedWindowState = Qt::WindowNoState;

public slots:
    virtual WebView* currentWebView() = 0;
    virtual void loadHomePage() = 0;
    virtual void exitFromMenu() {}
    virtual void setFullScreenMode(bool on);

protected:
    // Shows or hides the menu bar as the user last chose.
    void applyMenuBarVisibility();
};
