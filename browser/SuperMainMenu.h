#pragma once

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>

class BaseWindow;
class HistoryMenu;
class PopManager;
class QMenuBar;
class WebView;

// The menu bar menus of a window and the main window's tray menu. Never shown itself: it owns the
// real menus, so one style sheet set on it reaches them all.
class SuperMainMenu : public QMenu {
    Q_OBJECT

public:
    SuperMainMenu(BaseWindow* window, QWidget* parent = nullptr);
    ~SuperMainMenu() override;

    void buildMenus();
    void installIn(QMenuBar* menuBar);
    QMenu* buildTrayMenu();
    QAction* registeredAction(const QString& key) const { return actionRegistry.value(key); }

    // The instance the first main window made; the menus of every main window.
    static SuperMainMenu* processWide();
    static void setProcessWide(SuperMainMenu* menu);

public slots:
    void aboutToShowEditMenu();
    void aboutToShowViewMenu();
    void aboutToShowFeatureMenu();
    void addActionsToWindow();
    void editUndo();
    void editRedo();
    void editCut();
    void editCopy();
    void editPaste();
    void editPasteStyle();
    void editSelectAll();
    void stop();
    void reload();
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void fullScreen();
    void showDownload();
    void doScreenShortCut();
    void quickAction();
    void doPasswordManager();
    void showMinimized();
    void showMaximized();
    void showMenuBar();
    void closeWindow();
    void exitApp();
    void openChangeLog();
    void networkTest();
    void hideMenubar();

private:
    using Slot = void (SuperMainMenu::*)();
    QAction* addEntry(QMenu* menu, const QString& label, const QString& shortcut, const QString& key,
                      Slot slot);
    // An entry whose feature this build does not have yet: shown, but disabled.
    QAction* addUnavailableEntry(QMenu* menu, const QString& label, const QString& shortcut,
                                 const QString& key);
    QAction* registerAction(QAction* action, const QString& shortcut, const QString& key);
    WebView* currentView() const;
    void syncEnabled(const QString& key, bool enabled);

    QHash<QString, QAction*> actionRegistry;
    QPointer<BaseWindow> window;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    HistoryMenu* historyMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* featureMenu = nullptr;
    QMenu* trayMenu = nullptr;
    QList<QPointer<PopManager>> networkTestWindows;
};
