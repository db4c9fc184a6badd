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
// A name in a folder (with or without trailing "/"). The name is taken as it is, even when it
// starts with ":" (which QDir::filePath would read as a resource path).
QString childPath(const QString& folder, const QString& name);
// Joins a folder (with or without trailing "/") and a relative path given with "\" or "/"
// separators, resolving every component: the exact name first, then a case-insensitive match
// among the folder's entries ("bible" finds "Bible"), then, for a name holding numeric
// character references "&#N;" (how a 1251 file stores characters the code page cannot hold),
// the name with the characters they stand for, exactly and then ignoring case. Components that
// exist in none of these forms are kept as written, so the result names the path to create.
// "." is dropped and ".." takes back the component before it, but never climbs above the
// folder (as in a web address), so the result always lies under the folder by its name.
QString resolve(const QString& folder, const QString& relative);
// A path read from a library file (a section's Ld line or URL, the journal, the favourites)
// made into a file path under the library's root: resolve(), but empty when the entry would
// leave the root: a ".." above it, an absolute path ("/x", "\\server", "C:\x"), or a
// symbolic link on the way that leads outside the root's real folder (or to nowhere). An
// empty result names no file, so the entry counts as a missing one.
QString resolveInside(const QString& root, const QString& relative);
// A full local path as resolve() finds it on disk: the path itself when it exists, else its
// missing components looked up from the nearest folder that exists, exactly and then ignoring
// case (a page's link to "Glava1.htm" finds "glava1.htm"). Missing components stay as written.
QString resolveExisting(const QString& fullPath);
// A full native path made relative to ProgramFolder, written with backslashes; a path
// outside the folder comes back unchanged (with "/" separators).
QString toStored(const QString& programFolder, const QString& fullPath);
// Last component of a path with either separator.
QString fileName(const QString& path);
// A local path from a web view address (file:// URL or plain path); empty when not local.
QString localPathFromAddress(const QString& address);

} // namespace Paths
