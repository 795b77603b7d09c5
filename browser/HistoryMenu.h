/*
 * Declares a Menu subclass whose slots act on the current WebView of a window given through
 * setWindow. The window is held in a QPointer, so it reads as null once that window is destroyed,
 * and the back and forward actions are kept as members.
 */
#pragma once

#include "browser/Menu.h"

#include <QPointer>

class BaseWindow;
class WebView;

// Home, Back and Forward of the owner window's current view.
class HistoryMenu : public Menu {
    Q_OBJECT

public:
    explicit HistoryMenu(QWidget* parent = nullptr);
    void setWindow(BaseWindow* window);

public slots:
    void goBack();
    void goForward();
    void loadHomeUrl();

private slots:
    void aboutToShowMenu();
    void aboutToHideMenu();

private:
    WebView* currentView() const;

    QPointer<BaseWindow> window;
    QAction* backAction = nullptr;
    QAction* forwardAction = nullptr;
};
