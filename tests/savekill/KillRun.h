#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// Running a save in a child process under the kill shim, and judging the files it leaves.
namespace KillRun {

// Every file and folder below a root: relative path -> bytes (a folder holds kFolder).
using Snapshot = std::map<QString, QByteArray>;
inline const QByteArray kFolder = QByteArrayLiteral("\0<folder>");

Snapshot snapshot(const QString& root);
// Copies a folder's tree into a new folder.
void copyTree(const QString& from, const QString& to);

struct Child {
    bool killed = false; // ended by a signal
    int exitCode = -1;
    QStringList steps; // the shim's trace: one line per file system step taken
};
struct Options {
    int killAt = 0;    // 0: let it finish
    QString xdev;      // renames out of this folder fail as across disks
    int cancelAt = -1; // the progress cancels at this item
};
// The user's data folder (and so the desktop trash) of a run on the library at root.
QString dataFolder(const QString& root);
// Runs the driver's save on the library at root.
Child run(const QString& save, const QString& root, const Options& options);

// What a save must leave: each file or folder as it was before the save or as a whole save
// leaves it, never anything else; the files of a group all old or all new; nothing extra that
// the program could take for a finished file.
struct Rules {
    QList<QStringList> groups;
    // Pairs of (source, target) of a move: the source's content stays at one of them.
    QList<std::pair<QString, QString>> moved;
    // No extra file at all may remain (the save cleans up what it set aside).
    bool nothingAside = false;
    // Folders that, when present, are hidden (listed in the .hidden file beside them).
    QStringList hidden;
};
struct Verdict {
    QStringList broken; // one line per broken file
    QStringList aside;  // extra files left, none looking finished
};
Verdict judge(const Snapshot& before, const Snapshot& after, const Snapshot& now,
              const Rules& rules);

} // namespace KillRun
