#pragma once

#include <QString>

namespace Trash {

// Moves a file or folder to the desktop trash of the user (the freedesktop trash in the user's
// data folder, or the trash of the file's own disk). False when it cannot be moved there; the
// item then stays where it was.
bool MoveToTrash(const QString& path);

} // namespace Trash
