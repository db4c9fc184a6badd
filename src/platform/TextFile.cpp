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
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(QByteArray(s + start, i - start));
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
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
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            continue; // CR LF: the LF makes the blank
        out.append(c == u'\r' || c == u'\n' ? QChar(u' ') : c);
    }
    return out;
}

namespace {

// The 1251 byte of every UTF-16 unit; 0 for a unit the code page cannot hold (U+0000 aside).
const unsigned char* encodeTable() {
    static const auto table = [] {
        auto* t = new unsigned char[65536];
        for (int u = 0; u < 65536; ++u) {
            const int b = Cp1251::byteOf(QChar(char16_t(u)));
            t[u] = b < 0 ? 0 : static_cast<unsigned char>(b);
        }
        return t;
    }();
    return table;
}

} // namespace

QByteArray joinLines(const QStringList& lines) {
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    // One pass into one buffer while every character has its byte; a line with a character
    // written as "&#N;" sends the rest through the general encoder.
    QByteArray out(total, Qt::Uninitialized);
    const unsigned char* table = encodeTable();
    char* d = out.data();
    qsizetype at = 0;
    qsizetype line = 0;
    for (; line < lines.size(); ++line) {
        const QString& l = lines.at(line);
        const char16_t* s = reinterpret_cast<const char16_t*>(l.utf16());
        const qsizetype n = l.size();
        qsizetype i = 0;
        for (; i < n; ++i) {
            const unsigned char b = table[s[i]];
            if (b == 0 && s[i] != 0)
                break;
            d[at + i] = char(b);
        }
        if (i < n)
            break;
        at += n;
        d[at++] = '\r';
        d[at++] = '\n';
    }
    out.truncate(at);
    for (; line < lines.size(); ++line)
        out.append(Cp1251::encode(lines.at(line))).append("\r\n");
    return out;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw IoError(path, f.errorString());
    constexpr qsizetype chunk = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        const qsizetype size = std::min(chunk, bytes.size() - at);
        if (f.write(bytes.constData() + at, size) != size) {
            const QString err = f.errorString();
            f.cancelWriting();
            throw IoError(path, err);
        }
    }
    if (!f.commit())
        throw IoError(path, f.errorString());
}

void writeLines(const QString& path, const QStringList& lines) {
    writeBytes(path, joinLines(lines));
}

QStringList linesOfEditorText(const QString& text) {
    if (text.isEmpty())
        return {};
    QStringList out = text.split(u'\n');
    if (out.last().isEmpty())
        out.removeLast();
    return out;
}

QString editorTextOfLines(const QStringList& lines) {
    QString text = lines.join(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        text += u'\n';
    return text;
}

} // namespace TextFile
