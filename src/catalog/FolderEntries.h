#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <dirent.h>
#include <sys/stat.h>

// Calls f(name) for every entry of the folder whose name (the file system's bytes) wanted(name)
// accepts and that is not a folder: a link counts as what it leads to, a dangling one is not a
// folder. Hidden entries included. One pass over the folder: only links (and entries of unknown
// type) with a wanted name are looked at further.
template <typename Wanted, typename F>
void forEachFileEntry(const QString& folder, Wanted wanted, F f) {
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const QByteArrayView name(e->d_name);
        if (e->d_type == DT_DIR || !wanted(name))
            continue;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
                continue;
        }
        f(name);
    }
    ::closedir(dir);
}

// Whether a name ends with the suffix, letter case ignored (ASCII).
inline bool endsWithCaseFree(QByteArrayView name, QByteArrayView suffix) {
    return name.size() >= suffix.size() &&
           name.last(suffix.size()).compare(suffix, Qt::CaseInsensitive) == 0;
}
