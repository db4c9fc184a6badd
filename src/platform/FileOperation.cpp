#include "FileOperation.h"

#include <QDir>
#include <QFileInfo>

// Provisional: quiet delete only; the full implementation replaces this file.
int FileOperation::run(Op op, const QStringList& sources, const QString& target, Ui&, bool) {
    return runQuiet(op, sources, target);
}

int FileOperation::runQuiet(Op op, const QStringList& sources, const QString&) {
    if (op != Op::Delete)
        return Failed;
    for (const QString& s : sources) {
        QFileInfo fi(s);
        if (fi.isDir() ? !QDir(s).removeRecursively() : (fi.exists() && !QFile::remove(s)))
            return Failed;
    }
    return Done;
}
