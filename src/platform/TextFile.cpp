/*
 * Reads and writes line files stored as 1251 text. Reading runs readBytes(), then splitLines(),
 * then Cp1251::decode on each line. Writing runs joinLines(), then writeBytes(), then
 * writePieces(), which streams the pieces into a QSaveFile that replaces the file only on commit.
 * Failures are thrown as IoError, except in readLinesIfExists(), which turns them into an empty
 * list. The editor helpers convert between a widget's LF-joined text and a list of lines.
 */
#include "TextFile.h"

#include "Cp1251.h"
#include "IoError.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace TextFile {

QByteArray readBytes(const QString& path) {
    // Regular files only, opened without blocking: a pipe named like a list never stalls.
    return RegularFile::readOrThrow(path);
}

QList<QByteArray> splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    // A CR directly followed by LF counts as one break. For example, "a\r\nb\rc\n" gives "a", "b",
    // "c", and "a\n\nb" gives "a", "", "b".
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(QByteArray(s + start, i - start));
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break becomes the final line; empty bytes give an empty list.
    if (start < n)
        lines.append(QByteArray(s + start, n - start));
    return lines;
}

QStringList readLines(const QString& path) {
    QStringList out;
    const QList<QByteArray> raw = splitLines(readBytes(path));
    out.reserve(raw.size());
    for (const QByteArray& l : raw)
        out.append(Cp1251::decode(l));
    return out;
}

QStringList readLinesIfExists(const QString& path) {
    // A missing file, or a folder, gives an empty list without the cost of an exception.
    if (!QFileInfo(path).isFile())
        return {};
    try {
        return readLines(path);
    } catch (const IoError&) {
        return {};
    }
}

QString oneLine(const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text.at(i);
        // For example, "a\r\nb" gives "a b", while "a\n\nb" gives "a  b" with two blanks.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            continue; // CR LF: the LF makes the blank
        out.append(c == u'\r' || c == u'\n' ? QChar(u' ') : c);
    }
    return out;
}

QByteArray joinLines(const QStringList& lines) {
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    QByteArray out;
    out.reserve(total);
    for (const QString& l : lines) {
        Cp1251::encodeAppend(l, out);
        out.append("\r\n", 2);
    }
    return out;
}

void writePieces(const QString& path, const std::function<QByteArrayView()>& next) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError(path, f.errorString());
    // The first empty piece ends the writing, so next() must not give an empty piece before its
    // real end.
    for (QByteArrayView piece = next(); !piece.isEmpty(); piece = next()) {
        if (f.write(piece.data(), piece.size()) != piece.size()) {
            const QString err = f.errorString();
            // Discards the temporary file, so the old file stays in place.
            f.cancelWriting();
            throw IoError(path, err);
        }
    }
    if (!f.commit())
        throw IoError(path, f.errorString());
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    qsizetype at = 0;
    // Each call gives up to kPieceSize bytes from at onward; once at reaches the end, the slice is
    // empty and writing stops. For example, 2.5 MiB goes as 1, 1 and 0.5 MiB, and empty bytes
    // write an empty file.
    writePieces(path, [&] {
        const QByteArrayView piece =
            QByteArrayView(bytes).sliced(at).first(std::min(kPieceSize, bytes.size() - at));
        at += piece.size();
        return piece;
    });
}

void writeLines(const QString& path, const QStringList& lines) {
    writeBytes(path, joinLines(lines));
}

QStringList linesOfEditorText(const QString& text) {
    if (text.isEmpty())
        return {};
    QStringList out = text.split(u'\n');
    // For example, "a\nb\n" gives "a", "b", and "a\n\n" gives "a", "".
    if (out.last().isEmpty())
        out.removeLast();
    return out;
}

QString editorTextOfLines(const QStringList& lines) {
    QString text = lines.join(u'\n');
    // A final empty line is written as an extra LF, so ["a", ""] gives "a\n\n", which
    // linesOfEditorText() turns back into ["a", ""].
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += u'\n';
    return text;
}

} // namespace TextFile
