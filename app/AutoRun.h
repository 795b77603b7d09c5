#pragma once

#include <QString>

// The per-user autostart entry, an XDG autostart desktop file named after the application. When
// switched off the entry is kept, hidden and without command, never deleted.
namespace AutoRun {

QString entryFilePath();
// Returns false when the entry could not be written.
bool setAutoRun(bool on);
bool setAutoRun(bool on, const QString& executablePath);

} // namespace AutoRun
