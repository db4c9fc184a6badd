#pragma once

#include <QString>

// Naming rules of the library: a first-level folder whose name has a comma as its third
// character ("01,Комментарии") is a catalog; a folder's display name drops everything up to and
// including its first comma.
namespace CatalogRules {

bool isCatalogName(const QString& folderName);
QString displayName(const QString& folderName);
// Enumerates the program folder; gives every first-level folder that is not a catalog the
// hidden attribute and returns the number of catalogs. The caller warns when it is 0.
int CatalogFolderScan(const QString& programFolder);

} // namespace CatalogRules
