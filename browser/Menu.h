#pragma once

#include <QAction>
#include <QMenu>

// An entry that also reports Control- and Shift-modified activation.
class Action : public QAction {
    Q_OBJECT

public:
    using QAction::QAction;

signals:
    void ctrlTriggered();
    void shiftTriggered();

public slots:
    void emitCtrlTriggered() { emit ctrlTriggered(); }
    void emitShiftTriggered() { emit shiftTriggered(); }
};

// A menu that tells modified and middle clicks on its entries and submenus apart.
class Menu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;

signals:
    void menuMiddleClicked(Menu* menu);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void closeAllMenus();

    bool closeOnMiddleClick = false;
};
