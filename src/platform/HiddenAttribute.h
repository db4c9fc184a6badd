#pragma once

#include <QString>
#include <QStringList>

// The hidden attribute of the Windows program, kept the freedesktop way: a name is hidden when
// it starts with "." or is listed in the ".hidden" file of its folder.
namespace HiddenAttribute {

bool isHidden(const QString& path);
// The names a folder's ".hidden" lists (read once, for listing a whole folder).
QStringList listedNames(const QString& folder);
// The names a ".hidden" file's bytes list: one a line (LF or CR LF), empty lines left out.
QStringList namesOfList(const QByteArray& bytes);
// Adds the name to its folder's ".hidden" (once); returns false when that file cannot be written.
bool setHidden(const QString& path);
// Removes the name from ".hidden" when it is listed there.
bool clearHidden(const QString& path);

} // namespace HiddenAttribute
