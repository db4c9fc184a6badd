#pragma once

#include <QString>
#include <QStringList>

// Copy, move, rename and delete of files and folders, in place of the Windows shell's file
// operation. A source may be a list of paths, and "folder/*.*" (or "folder\*.*") stands for the
// folder's contents, hidden entries included; any other backslash is a character of a name.
//
// Copy and move put the sources into the target folder (created when missing) when there are
// several sources, a "*.*" source or the target is an existing folder; a single source with any
// other target is copied or moved to that name. A folder copied onto an existing folder is merged
// into it. Rename takes one source; a target without a "/" is a new name in the source's folder.
// Every source must exist and nothing is done otherwise. A file that is replaced is replaced
// whole (written aside, then renamed over), so a failed copy never leaves half of it.
//
// Result: 0 done, 1 aborted by the user (a "no" to a question or the progress' Cancel, with the
// work done until then kept), 2 failed (a missing source, a target that cannot be written, an
// item that cannot be deleted, a folder copied into itself). Any failure gives 2, even when
// other items went through.
class FileOperation {
public:
    enum class Op { Copy, Move, Rename, Delete };
    enum Result { Done = 0, Aborted = 1, Failed = 2 };

    // What the interactive variant asks the user; FileOperationDialogs implements it.
    class Ui {
    public:
        virtual ~Ui() = default;
        // "Replace existing ...?" and "Delete ...?" questions; false aborts the operation.
        virtual bool confirm(const QString& question) = 0;
        // Called before every item; returning false aborts (the progress dialog's Cancel).
        virtual bool progress(int done, int total, const QString& current) = 0;
        // Called once when the operation ends, whatever the result.
        virtual void finished() {}
    };

    // The interactive variant: asks once before deleting and before replacing each existing
    // target item; deletes to the desktop trash unless toTrash is false (Shift held). An item the
    // trash cannot take is deleted for good only when the user agrees.
    static int run(Op op, const QStringList& sources, const QString& target, Ui& ui,
                   bool toTrash = true);
    // The quiet variant: asks nothing, deletes for good, copies and moves overwrite.
    static int runQuiet(Op op, const QStringList& sources, const QString& target = {});
};
