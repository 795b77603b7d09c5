/*
 * Replaces QMenu's handling of Enter and of mouse release so that Action entries can fire a plain,
 * a Control or a Shift variant, and a middle or Control click on a Menu submenu entry is reported
 * through menuMiddleClicked. Each handled case first closes this menu and every open popup, so the
 * connected slot runs with no menu on screen.
 */
#include "browser/Menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

void Menu::closeAllMenus()
{
    close();
    // Closes popups one by one until none is active, and stops if one refuses to close, since
    // activePopupWidget would otherwise keep returning it.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
}

void Menu::keyPressEvent(QKeyEvent* event)
{
    auto* action = qobject_cast<Action*>(activeAction());
    const bool enter = event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return;
    if (!action || !enter) {
        QMenu::keyPressEvent(event);
        return;
    }
    // The keypad flag is dropped so that Enter on the numeric keypad counts the same as Return.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        closeAllMenus();
        action->trigger();
    } else if (modifiers == Qt::ControlModifier) {
        closeAllMenus();
        action->emitCtrlTriggered();
    } else if (modifiers == Qt::ShiftModifier) {
        closeAllMenus();
        action->emitShiftTriggered();
    } else {
        // Other combinations, such as Ctrl+Shift+Enter, are neither accepted nor passed to QMenu,
        // so they do nothing.
        return;
    }
    event->accept();
}

void Menu::mouseReleaseEvent(QMouseEvent* event)
{
    QAction* entry = actionAt(event->pos());
    const Qt::KeyboardModifiers modifiers = event->modifiers();

    // A middle or Control click on a submenu entry is reported instead of opening that submenu; a
    // plain click falls through to QMenu.
    if (entry && entry->menu()) {
        if (auto* submenu = qobject_cast<Menu*>(entry->menu())) {
            if (event->button() == Qt::MiddleButton ||
                (event->button() == Qt::LeftButton && modifiers == Qt::ControlModifier)) {
                closeAllMenus();
                emit menuMiddleClicked(submenu);
                return;
            }
        }
    }

    auto* action = qobject_cast<Action*>(entry);
    if (!action) {
        QMenu::mouseReleaseEvent(event);
        return;
    }
    const Qt::MouseButton button = event->button();
    // A right click with no modifier triggers the entry just like a left click.
    if ((button == Qt::LeftButton || button == Qt::RightButton) && modifiers == Qt::NoModifier) {
        closeAllMenus();
        action->trigger();
    } else if (button == Qt::MiddleButton) {
        // With closeOnMiddleClick false the menus stay open after a middle click.
        if (closeOnMiddleClick)
            closeAllMenus();
        action->emitCtrlTriggered();
    } else if (button == Qt::LeftButton && modifiers == Qt::ControlModifier) {
        closeAllMenus();
        action->emitCtrlTriggered();
    } else if (button == Qt::LeftButton && modifiers == Qt::ShiftModifier) {
        closeAllMenus();
        action->emitShiftTriggered();
    }
}
