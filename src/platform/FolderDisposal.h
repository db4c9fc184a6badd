#pragma once

#include <QString>

// Deleting a big folder without making anyone wait for it: the folder is renamed aside in one
// step (to a hidden sibling in the same parent, so nothing is copied), and the renamed folder is
// deleted for good on a background thread. Once renamed, the old name is free at once for new
// contents. A folder left aside when the process ended early is found by its name and deleted
// by the next sweep of its parent.
namespace FolderDisposal {

// Renames the folder to a new hidden sibling "<.name>~deleting.<pid>.<n>" and returns the new
// path. An empty result means the folder stays where it is: it is missing, or it cannot be
// renamed (no write permission on the parent, an immutable folder).
QString moveAside(const QString& folder);

// Deletes the folder with everything in it on the background thread; returns at once. Links
// inside are removed, never followed.
void deleteInBackground(const QString& folder);

// moveAside, then deleteInBackground of the renamed folder. False when the folder could not be
// moved aside (it is then untouched); a missing folder is done at once (true).
bool dispose(const QString& folder);

// Whether a name is one that moveAside gives.
bool isAsideName(const QString& name);

// Queues for deletion every folder in parent that an earlier run moved aside and did not get
// to delete; returns how many.
int sweep(const QString& parent);

// Waits until every queued deletion has finished. The process calls it before it ends (the
// deletions also finish when the program's static objects are destroyed).
void waitForAll();

// Deletions that could not remove everything since the process started (the rest stays aside
// and the next sweep tries again).
int failedCount();

} // namespace FolderDisposal
