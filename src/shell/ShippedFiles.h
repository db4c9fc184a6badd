#pragma once

#include <QString>

// The files the program ships beside itself (share/dedeved: help pages, page templates, the
// About picture) and their copies in a library: a library that lacks one gets it, a library's
// own copy is never touched.
namespace ShippedFiles {

// The shipped files of this installation: <prefix>/share/dedeved beside <prefix>/bin, as
// installed and as built. Empty when there is none.
QString ShareFolder();

// Copies every file of the share folder that the library lacks, keeping the sub-folders; a
// file the library has, whatever it holds, stays. Returns the number copied. Throws IoError
// when a missing file cannot be written.
int CopyMissing(const QString& shareFolder, const QString& libraryFolder);

// Writes the help pages kept as UTF-8 in the sources as the library keeps them: Windows-1251
// with CR LF. Throws IoError.
void ConvertHelpPages(const QString& sourceFolder, const QString& targetFolder);

} // namespace ShippedFiles
