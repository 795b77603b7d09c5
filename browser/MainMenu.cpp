/*
 * Builds a File submenu whose New Tab and Close Tab entries act on the tab widget given at
 * construction, and whose Download Manager entry goes to the application object. addActionsTo
 * copies those actions onto another widget so that their shortcuts work there.
 */
#include "browser/MainMenu.h"

#include "app/WebApplication.h"
#include "browser/TabWidget.h"

MainMenu::MainMenu(TabWidget* tabWidget, QWidget* parent)
    : QMenu(parent)
    , tabWidget(tabWidget)
{
    fileMenu = new QMenu(tr("&File"), this);
    // Adds one File entry and sets a shortcut only when one is given; a null shortcut leaves the
    // entry without one.
    const auto add = [this](const QString& label, const char* shortcut) {
        QAction* action = fileMenu->addAction(label);
        if (shortcut)
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        return action;
    };
    connect(add(tr("New Tab"), "Ctrl+T"), &QAction::triggered, this, &MainMenu::newTab);
    connect(add(tr("Close Tab"), "Ctrl+W"), &QAction::triggered, this, &MainMenu::closeTab);
    // Preferences and Check Version are shown, but disabled while this build lacks them.
    add(tr("Preferences"), nullptr)->setEnabled(false);
    connect(add(tr("Download Manager"), nullptr), &QAction::triggered, this, [] {
        if (auto* application = WebApplication::instance())
            application->showDownloadManager();
    });
    add(tr("Check Version"), nullptr)->setEnabled(false);
}

void MainMenu::addActionsTo(QWidget* widget)
{
    // Only the actions are shared; the widget gets the same QAction objects, so enabling or
    // triggering one affects both places.
    widget->addActions(fileMenu->actions());
}

void MainMenu::newTab()
{
    // tabWidget is a QPointer, so once the tab widget is destroyed these slots do nothing.
    if (tabWidget)
        tabWidget->createTabFromUrl();
}

void MainMenu::closeTab()
{
    if (tabWidget)
        tabWidget->closeTab(tabWidget->currentIndex());
}
