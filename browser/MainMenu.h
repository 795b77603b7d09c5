#pragma once

#include <QMenu>
#include <QPointer>

class TabWidget;

// The File actions of the main window's toolbar menu in multi-tab mode.
class MainMenu : public QMenu {
    Q_OBJECT

public:
    explicit MainMenu(TabWidget* tabWidget, QWidget* parent = nullptr);

    void addActionsTo(QWidget* widget);

public slots:
    void newTab();
    void closeTab();

private:
    QMenu* fileMenu = nullptr;
    QPointer<TabWidget> tabWidget;
};
