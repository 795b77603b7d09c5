#pragma once

#include <QLatin1String>

// Group and key names shared by several parts of the client. Keys used in one place only are
// spelled where they are used.
namespace SettingsKeys {

inline constexpr QLatin1String GeneralGroup("General-Settings");
inline constexpr QLatin1String OtherGroup("OtherSettings");
inline constexpr QLatin1String WindowGeometryGroup("WindowGeometry");

inline constexpr QLatin1String MainWindowSize("mainWindowSize");
inline constexpr QLatin1String TheLastPage("thelastpage");
inline constexpr QLatin1String AutoSavePage("AutoSavePage");
inline constexpr QLatin1String DefaultMainPage("defaultMainPage");

} // namespace SettingsKeys
