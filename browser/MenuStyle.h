#pragma once

#include <QString>

// Style sheets shared by the windows' menu bars and menus.
namespace MenuStyle {

inline QString menuBar()
{
    return QStringLiteral("QMenuBar { background-color: #f0f0f0; }");
}

// The menus of a window's menu bar and tray.
inline QString windowMenus()
{
    return QStringLiteral(
        "QMenu { background-color: #ffffff;border: 1px solid #f0f0f0; }QMenu::item "
        "{background-color: transparent; padding: 4px 27px 4px 22px;border: 1px solid "
        "transparent; }QMenu::separator {background:#eaeaea;height: 1px;}QMenu::item:selected { "
        "background-color: #4281f4;color:white;}");
}

} // namespace MenuStyle
