#include "browser/MainMenu.h"

#include "app/WebApplication.h"
#include "browser/TabWidget.h"

MainMenu::MainMenu(TabWidget* tabWidget, QWidget* parent)
    : QMenu(parent)
    , tabWidget(tabWidget)
{
    fileMenu = new QMenu(tr("&File"), this);
    const auto add = [this](const QString& label, const char* shortcut, const char* key) {
        QAction* action = fileMenu->addAction(label);
        if (shortcut)
            action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        actionRegistry.insert(QLatin1String(key), action);
        return action;
    };
    connect(add(tr("New Tab"), "Ctrl+T", "File/NewTab"), &QAction::triggered, this, &MainMenu::newTab);
    connect(add(tr("Close Tab"), "Ctrl+W", "File/CloseTab"), &QAction::triggered, this, &MainMenu::closeTab);
    // Shown, but disabled while this build lacks the feature behind them.
    add(tr("Preferences"), nullptr, "File/Preferences")->setEnabled(false);
    connect(add(tr("Download Manager"), nullptr, "File/DownloadManager"), &QAction::triggered, this, [] {
        if (auto* application = WebApplication::instance())
            application->showDownloadManager();
    });
    add(tr("Check Version"), nullptr, "File/CheckVersion")->setEnabled(false);
}

void MainMenu::addActionsTo(QWidget* widget)
{
    widget->addActions(fileMenu->actions());
}

void MainMenu::newTab()
{
    if (tabWidget)
        tabWidget->createTabFromUrl();
}

void MainMenu::closeTab()
{
    if (tabWidget)
        tabWidget->closeTab(tabWidget->currentIndex());
}
