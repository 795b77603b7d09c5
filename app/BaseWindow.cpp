/*
 * Implements the full-screen switch shared by both window kinds, remembering the window state to
 * go back to and reapplying the stored menu-bar choice on leaving.
 */
#include "app/BaseWindow.h"

#include "app/Settings.h"

#include <QMenuBar>

BaseWindow::BaseWindow(QWidget* parent)
    : QMainWindow(parent)
{}

void BaseWindow::setFullScreenMode(bool on)
{
    if (on) {
        savedWindowState = windowState();
        showFullScreen();
        menuBar()->hide();
    } else {
        setWindowState(savedWindowState);
        applyMenuBarVisibility();
    }
}

void BaseWindow::applyMenuBarVisibility()
{
    menuBar()->setVisible(Settings::generalValue(QStringLiteral("windowmenuBarisshow"), true).toBool());
}
