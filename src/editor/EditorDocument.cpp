#include "EditorDocument.h"

#include "Cp1251.h"
#include "IoError.h"
#include "TextFile.h"

#include <QFileInfo>

#include <array>

namespace EditorText {

namespace {
const std::array<char16_t, 256>& charTable() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = Cp1251::charOf(static_cast<unsigned char>(b)).unicode();
        return t;
    }();
    return table;
}
} // namespace

QString fromBytes(QByteArrayView bytes) {
    const auto& table = charTable();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype j = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b == '\r') {
            d[j++] = u'\n';
            if (i + 1 < n && s[i + 1] == '\n')
                ++i;
        } else {
            d[j++] = table[b];
        }
    }
    if (j > 0 && d[j - 1] == u'\n')
        --j;
    out.truncate(j);
    return out;
}

QByteArray toBytes(QStringView text) {
    if (text.isEmpty())
        return {};
    const qsizetype n = text.size();
    QByteArray out;
    out.reserve(n + n / 16 + 2);
    const char16_t* s = text.utf16();
    qsizetype i = 0;
    while (i < n) {
        // Runs of plain characters go in one piece.
        qsizetype j = i;
        while (j < n && s[j] < 0x80 && s[j] != u'\n')
            ++j;
        if (j > i) {
            const qsizetype at = out.size();
            out.resize(at + (j - i));
            char* d = out.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *d++ = static_cast<char>(s[k]);
            i = j;
            continue;
        }
        const char16_t c = s[i];
        if (c == u'\n') {
            out.append("\r\n", 2);
        } else {
            const int b = Cp1251::byteOf(QChar(c));
            if (b >= 0) {
                out.append(static_cast<char>(b));
            } else {
                // A character 1251 cannot hold is written as its numeric reference.
                const qsizetype len =
                    QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]) ? 2
                                                                                              : 1;
                out.append(Cp1251::encode(text.mid(i, len)));
                i += len - 1;
            }
        }
        ++i;
    }
    out.append("\r\n", 2);
    return out;
}

QString read(const QString& path) {
    return fromBytes(TextFile::readBytes(path));
}

void write(const QString& path, QStringView text) {
    TextFile::writeBytes(path, toBytes(text));
}

qsizetype toCrlf(QStringView text, qsizetype pos) {
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    return pos + text.left(pos).count(u'\n');
}

qsizetype fromCrlf(QStringView text, qsizetype crlfPos) {
    qsizetype p = 0;    // start of the line in the text
    qsizetype crlf = 0; // start of the same line in the CR LF text
    for (;;) {
        const qsizetype q = text.indexOf(u'\n', p);
        const qsizetype len = (q < 0 ? text.size() : q) - p;
        if (crlfPos <= crlf + len || q < 0)
            return std::min(p + std::max<qsizetype>(crlfPos - crlf, 0), text.size());
        if (crlfPos == crlf + len + 1)
            return q + 1;
        crlf += len + 2;
        p = q + 1;
    }
}

} // namespace EditorText

QString ReplaceAllInString(QStringView s, QStringView find, QStringView repl, qsizetype* count) {
    qsizetype n = 0;
    if (count)
        *count = 0;
    if (find.isEmpty() || find.contains(u'\n') || find.contains(u'\r'))
        return s.toString();
    const QString lower = Cp1251::toLower(s);
    const QString lowerFind = Cp1251::toLower(find);
    qsizetype at = lower.indexOf(lowerFind);
    if (at < 0)
        return s.toString();
    QString out;
    out.reserve(s.size() + std::max<qsizetype>(0, (repl.size() - find.size()) * 16) + 16);
    qsizetype from = 0;
    while (at >= 0) {
        out.append(s.mid(from, at - from));
        out.append(repl);
        ++n;
        from = at + find.size();
        at = lower.indexOf(lowerFind, from);
    }
    out.append(s.mid(from));
    if (count)
        *count = n;
    return out;
}

QString EditorDocument::caption() const {
    return file_.isEmpty() ? QStringLiteral("  Новый текст") : QStringLiteral("  ") + file_;
}

void EditorDocument::load(const QString& path) {
    QString text = EditorText::read(path);
    text_ = std::move(text);
    file_ = path;
    modified_ = false;
}

void EditorDocument::saveTo(const QString& path) {
    EditorText::write(path, text_);
    file_ = path;
    modified_ = false;
}

qsizetype EditorDocument::find(QStringView needle) {
    if (needle.isEmpty())
        return -1;
    const qsizetype start = EditorText::fromCrlf(text_, searchPos_);
    const QString tail = Cp1251::toLower(QStringView(text_).mid(start));
    const qsizetype i = tail.indexOf(Cp1251::toLower(needle));
    if (i < 0)
        return -1;
    const qsizetype at = start + i;
    searchPos_ = EditorText::toCrlf(text_, at) + needle.size() + 1;
    return at;
}

qsizetype EditorDocument::replaceAll(QStringView find, QStringView repl) {
    qsizetype n = 0;
    QString replaced = ReplaceAllInString(text_, find, repl, &n);
    if (n > 0)
        text_ = std::move(replaced);
    modified_ = true;
    return n;
}

bool RememberFindTexts(QStringList& finds, QStringList& replaces, const QString& find,
                       const QString& repl) {
    if (find.isEmpty() || finds.join(QStringLiteral("\r\n")).contains(find))
        return false;
    finds.prepend(find);
    if (finds.size() > FindHistoryLimit)
        finds.removeLast();
    replaces.prepend(repl);
    if (replaces.size() > FindHistoryLimit)
        replaces.removeLast();
    return true;
}

bool RememberEditorFile(QStringList& recent, const QString& file) {
    if (file.isEmpty() || recent.contains(file))
        return false;
    recent.prepend(file);
    while (recent.size() > RecentFilesLimit)
        recent.removeLast();
    return true;
}
