#include "FileGroup.h"

#include "IoError.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString aside(const QString& file) {
    return file + QStringLiteral(".new");
}

// Makes the folder's entries (renames, new and removed names) durable.
void syncFolderOf(const QString& file) {
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the file set aside over the one it replaces; true when done or nothing to move.
bool moveIntoPlace(const QString& file) {
    const QString from = aside(file);
    if (!QFileInfo::exists(from))
        return true;
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(file).constData()) == 0;
}

} // namespace

namespace FileGroup {

namespace {

// recover(), giving the system's error number of the first move that failed, 0 when none did.
int finishOrDrop(const QString& record, const QStringList& files) {
    if (!QFileInfo::exists(record)) {
        for (const QString& file : files)
            QFile::remove(aside(file));
        return 0;
    }
    int error = 0;
    for (const QString& file : files)
        if (!moveIntoPlace(file) && error == 0)
            error = errno;
    if (error != 0)
        return error;
    syncFolderOf(record);
    QFile::remove(record);
    return 0;
}

} // namespace

bool recover(const QString& record, const QStringList& files) {
    return finishOrDrop(record, files) == 0;
}

QList<QStringList> readLines(const QString& record, const QStringList& files) {
    const bool pending = !recover(record, files);
    QList<QStringList> out;
    out.reserve(files.size());
    for (const QString& file : files) {
        const QString from = pending && QFileInfo::exists(aside(file)) ? aside(file) : file;
        out.append(TextFile::readLinesIfExists(from));
    }
    return out;
}

void writeLines(const QString& record, const QStringList& files, const QList<QStringList>& lines) {
    if (const int error = finishOrDrop(record, files))
        throw IoError(record, qt_error_string(error));
    QStringList names;
    for (const QString& file : files)
        names.append(QFileInfo(file).fileName());
    try {
        for (qsizetype i = 0; i < files.size(); ++i) {
            QStringList one = lines.value(i);
            for (QString& line : one)
                line = TextFile::oneLine(line);
            TextFile::writeLines(aside(files.at(i)), one);
        }
        syncFolderOf(record);
        // From here on the new files count: a start that finds the record finishes the moves.
        TextFile::writeLines(record, names);
    } catch (const IoError&) {
        for (const QString& file : files)
            QFile::remove(aside(file));
        throw;
    }
    syncFolderOf(record);
    for (const QString& file : files) {
        if (!moveIntoPlace(file))
            throw IoError(file, qt_error_string(errno));
    }
    syncFolderOf(record);
    QFile::remove(record);
}

void remove(const QString& record, const QStringList& files) {
    QFile::remove(record);
    for (const QString& file : files)
        QFile::remove(aside(file));
    for (const QString& file : files)
        QFile::remove(file);
}

} // namespace FileGroup
