#pragma once

#include <QHash>
#include <QMenu>
#include <QPointer>

class TabWidget;

// The File actions of the main window's toolbar menu in multi-tab mode.
class MainMenu : public QMenu {
    Q_OBJECT

public:
    explicit MainMenu(TabWidget* tabWidget, QWidget* parent = nullptr);

    void addActionsTo(QWidget* widget);
    QAction* registeredAction(const QString& key) const { return actionRegistry.value(key); }

public slots:
    void newTab();
    void closeTab();

private:
    QHash<QString, QAction*> actionRegistry;
    QMenu* fileMenu = nullptr;
    QPointer<TabWidget> tabWidget;
};
