#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// The one reader of book files and section settings files: it reads a regular file whole and
// refuses everything else. The file is opened without blocking and checked once it is open, so
// a pipe or a device named like a book never stalls the reader (a pipe with no writer would
// block an ordinary open for ever).
namespace RegularFile {

enum class Status {
    Ok,         // the bytes were read
    Missing,    // no such file, or its folder cannot be looked into
    Folder,     // a folder of that name
    NotRegular, // a pipe, socket or device
    Failed,     // there, but it cannot be opened or read (no permission, an I/O error)
};

struct Result {
    Status status = Status::Ok;
    int error = 0; // the errno of Failed
};

// Reads the file into buffer, which holds exactly its bytes afterwards (and nothing unless Ok);
// the buffer's storage is kept, so a caller reading file after file allocates rarely. The size
// is taken when the file is opened: bytes added meanwhile are not read, a file cut short
// meanwhile gives what it still holds.
Result read(const QString& path, QByteArray& buffer);

// Reads the file as read() does, a piece at a time through a small buffer of its own, for a
// reader that turns a large file into something else as it goes: sized(size) once the file is
// open (its size then), then piece() for each piece in order, together at most that size.
// Nothing is called unless the file opened as a regular file; on a failure part way, the
// pieces given so far are all there is.
Result readPieces(const QString& path, const std::function<void(qint64 size)>& sized,
                  const std::function<void(QByteArrayView piece)>& piece);

// The message of an IoError for a result that is not Ok.
QString message(const Result& result);

// Reads the file whole; throws IoError unless it is a readable regular file.
QByteArray readOrThrow(const QString& path);

// Files opened by read() since the process started: tests count reads of a file with it.
quint64 openCount();

} // namespace RegularFile
