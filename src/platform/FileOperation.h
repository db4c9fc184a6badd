#pragma once

#include <QString>
#include <QStringList>

// Copy, move, rename and delete of files and folders, in place of the Windows shell's file
// operation. A source may be a list of paths, and "folder/*.*" stands for the folder's contents.
// Result: 0 done, 1 aborted by the user, 2 failed.
class FileOperation {
public:
    enum class Op { Copy, Move, Rename, Delete };
    enum Result { Done = 0, Aborted = 1, Failed = 2 };

    // What the interactive variant asks the user; the panels implement it with Dialogs.
    class Ui {
    public:
        virtual ~Ui() = default;
        // "Replace existing ...?" style questions; false aborts the operation.
        virtual bool confirm(const QString& question) = 0;
        // Called while working; returning false aborts (the progress dialog's Cancel).
        virtual bool progress(int done, int total, const QString& current) = 0;
    };

    // The interactive variant: asks before deleting or overwriting, deletes to the desktop trash
    // unless toTrash is false (Shift held).
    static int run(Op op, const QStringList& sources, const QString& target, Ui& ui,
                   bool toTrash = true);
    // The quiet variant: asks nothing, deletes for good, copies overwrite.
    static int runQuiet(Op op, const QStringList& sources, const QString& target = {});
};
