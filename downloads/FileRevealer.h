#pragma once

class QFileInfo;

// Shows a file in the desktop's file manager, selected; a missing file's folder is opened instead.
namespace FileRevealer {

void reveal(const QFileInfo& file);

} // namespace FileRevealer
