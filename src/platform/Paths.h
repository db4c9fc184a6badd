#pragma once

#include <QString>

// Paths of the library. ProgramFolder is the executable's folder with a trailing separator.
// Paths stored in files (section settings, history, favourites) are relative to it and use
// backslashes, as libraries made on Windows do.
namespace Paths {

// Folder of the running executable, with a trailing "/".
QString programFolder();
// Same without the trailing separator.
QString withoutTrailingSlash(const QString& folder);
// Joins a folder (with or without trailing "/") and a relative path given with "\" or "/"
// separators, resolving every component: the exact name first, then a case-insensitive match
// among the folder's entries ("bible" finds "Bible"). Components that exist in neither form
// are kept as written, so the result names the path to create.
QString resolve(const QString& folder, const QString& relative);
// A full native path made relative to ProgramFolder, written with backslashes; a path
// outside the folder comes back unchanged (with "/" separators).
QString toStored(const QString& programFolder, const QString& fullPath);
// Last component of a path with either separator.
QString fileName(const QString& path);
// A local path from a web view address (file:// URL or plain path); empty when not local.
QString localPathFromAddress(const QString& address);

} // namespace Paths
