#pragma once

#include <QString>

namespace UserFolders {

QString desktop();   // the user's desktop folder (XDG)
QString documents(); // the user's documents folder (XDG)
QString loginName(); // from the password database, at most 128 characters

} // namespace UserFolders
