#include "EditorDocument.h"

#include "Cp1251.h"
#include "IoError.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>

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
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = start;
    qsizetype i = 0;
    while (i < n) {
        // The run up to the next CR in one tight loop; LF needs no change.
        const auto* cr = static_cast<const unsigned char*>(std::memchr(s + i, '\r', n - i));
        const qsizetype end = cr ? cr - s : n;
        for (qsizetype k = i; k < end; ++k)
            *d++ = table[s[k]];
        if (!cr)
            break;
        *d++ = u'\n';
        i = end + 1;
        if (i < n && s[i] == '\n')
            ++i;
    }
    qsizetype j = d - start;
    if (j > 0 && start[j - 1] == u'\n')
        --j;
    out.truncate(j);
    return out;
}

namespace {

constexpr qint16 kLineBreak = -2;

// The 1251 byte of every UTF-16 unit, -1 where the code page has none, kLineBreak for "\n".
const std::array<qint16, 65536>& byteTable() {
    static const auto* table = [] {
        auto* t = new std::array<qint16, 65536>;
        for (int u = 0; u < 65536; ++u)
            (*t)[u] = static_cast<qint16>(Cp1251::byteOf(QChar(static_cast<char16_t>(u))));
        (*t)[u'\n'] = kLineBreak;
        return t;
    }();
    return *table;
}

// The rest of the text from i, slowly: characters 1251 cannot hold become "&#N;".
void appendRest(QByteArray& out, QStringView text, qsizetype i) {
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && text[j] != u'\n')
            ++j;
        out.append(Cp1251::encode(text.sliced(i, j - i)));
        if (j < n)
            out.append("\r\n", 2);
        i = j + 1;
    }
    out.append("\r\n", 2);
}

} // namespace

QByteArray toBytes(QStringView text) {
    if (text.isEmpty())
        return {};
    const auto& table = byteTable();
    const qsizetype n = text.size();
    // Room for a CR LF in place of every character; cut to size at the end.
    QByteArray out(2 * n + 2, Qt::Uninitialized);
    char* const start = out.data();
    char* d = start;
    const char16_t* s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const int b = table[s[i]];
        if (b == kLineBreak) {
            *d++ = '\r';
            *d++ = '\n';
            continue;
        }
        if (b < 0) {
            out.truncate(d - start);
            appendRest(out, text, i);
            return out;
        }
        *d++ = static_cast<char>(b);
    }
    *d++ = '\r';
    *d++ = '\n';
    out.truncate(d - start);
    return out;
}

QString read(const QString& path) {
    return fromBytes(TextFile::readBytes(path));
}

void write(const QString& path, QStringView text) {
    TextFile::writeBytes(path, toBytes(text));
}

void writeWorkingCopy(const QString& path, QStringView text) {
    const QByteArray bytes = toBytes(text);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(path, f.errorString());
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString err = f.errorString();
        f.close();
        f.remove();
        throw IoError(path, err);
    }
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

namespace {

// The lower case of every UTF-16 unit, as Cp1251::toLower takes it.
const std::array<char16_t, 65536>& lowerTable() {
    static const auto* table = [] {
        auto* t = new std::array<char16_t, 65536>;
        for (int u = 0; u < 65536; ++u) {
            const QChar c(static_cast<char16_t>(u));
            (*t)[u] =
                c.isSurrogate() ? c.unicode() : Cp1251::toLower(QStringView(&c, 1))[0].unicode();
        }
        return t;
    }();
    return *table;
}

} // namespace

QString toLower(QStringView text) {
    const auto& table = lowerTable();
    QString out(text.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const char16_t* s = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        d[i] = table[s[i]];
    return out;
}

CaseFreeFinder::CaseFreeFinder(QStringView needle) : needle_(toLower(needle)) {
    const qsizetype m = needle_.size();
    shift_.fill(static_cast<quint32>(std::max<qsizetype>(m, 1)));
    for (qsizetype k = 0; k + 1 < m; ++k)
        shift_[needle_[k].unicode() & 0xFF] = static_cast<quint32>(m - 1 - k);
}

qsizetype CaseFreeFinder::indexIn(QStringView text, qsizetype from) const {
    const qsizetype m = needle_.size();
    const qsizetype n = text.size();
    if (m == 0 || from < 0)
        return -1;
    const auto& lower = lowerTable();
    const char16_t* s = text.utf16();
    const char16_t* p = reinterpret_cast<const char16_t*>(needle_.utf16());
    const char16_t last = p[m - 1];
    // Horspool's search on the lower-cased characters, shifts kept per low byte.
    for (qsizetype i = from; i + m <= n;) {
        const char16_t c = lower[s[i + m - 1]];
        if (c == last) {
            qsizetype k = m - 2;
            while (k >= 0 && lower[s[i + k]] == p[k])
                --k;
            if (k < 0)
                return i;
        }
        i += shift_[c & 0xFF];
    }
    return -1;
}

} // namespace EditorText

QString ReplaceAllInString(QStringView s, QStringView find, QStringView repl, qsizetype* count) {
    qsizetype n = 0;
    if (count)
        *count = 0;
    if (find.isEmpty() || find.contains(u'\n') || find.contains(u'\r'))
        return s.toString();
    const EditorText::CaseFreeFinder finder(find);
    qsizetype at = finder.indexIn(s, 0);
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
        at = finder.indexIn(s, from);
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
    const qsizetype at = EditorText::CaseFreeFinder(needle).indexIn(text_, start);
    if (at < 0)
        return -1;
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
