#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Text and list files: 1251 bytes, lines split at CR, LF or CR LF when read, every line ended
// with CR LF when written. Rewrites go through QSaveFile, so a failed write leaves the old file.
namespace TextFile {

// Whole file as bytes; throws IoError when it cannot be read.
QByteArray readBytes(const QString& path);
// Splits bytes into lines at CR, LF or CR LF. A final line break does not start an empty line.
QList<QByteArray> splitLines(const QByteArray& bytes);
// Lines of a file, decoded from 1251; throws IoError when it cannot be read.
QStringList readLines(const QString& path);
// Lines of a file if it exists and can be read, else an empty list (for optional list files).
QStringList readLinesIfExists(const QString& path);

// Writes the lines, each followed by CR LF, as 1251; throws IoError on failure.
void writeLines(const QString& path, const QStringList& lines);
// Writes raw bytes through QSaveFile; throws IoError on failure.
void writeBytes(const QString& path, const QByteArray& bytes);
// Writes through QSaveFile the pieces next() gives, in order, until it gives an empty one (a
// piece need only live until the next call); throws IoError on failure and then leaves the old
// file. For files too large to build whole in memory first; a piece of about kPieceSize (what
// writeBytes hands over) keeps the buffers small.
constexpr qsizetype kPieceSize = 1 << 20;
void writePieces(const QString& path, const std::function<QByteArrayView()>& next);
// The text as one list line: CR LF, CR and LF each become one blank.
QString oneLine(const QString& text);
// Joins lines with CR LF after every line, encoded as 1251.
QByteArray joinLines(const QStringList& lines);

// The lines of a text widget's text (LF breaks; a final break adds no empty line), and back.
QStringList linesOfEditorText(const QString& text);
QString editorTextOfLines(const QStringList& lines);

} // namespace TextFile
