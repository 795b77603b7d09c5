#pragma once

#include <QString>
#include <QStringList>

// Scripts that keep the page's list of files on this computer (windowsalreadydownload) current
// and tell the page through its event hook.
namespace PageFileList {

// The channel set-up every page receives at document creation, with the start-up list of files.
QString buildChannelPrelude(const QStringList& completedKeys);

QString addedScript(const QString& filekey);
QString removedScript(const QString& filekey);
QString clearedScript();

} // namespace PageFileList
