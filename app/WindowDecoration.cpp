/*
 * Sets a fixed icon from the built-in resources and the client's title on one top-level window.
 */
#include "app/WindowDecoration.h"

#include <QIcon>
#include <QWidget>

void decorateWindow(QWidget* window)
{
    window->setWindowIcon(QIcon(QStringLiteral(":/images/windowstrayicon/windowsWhite.png")));
    window->setWindowTitle(QStringLiteral("Quorvana"));
}
