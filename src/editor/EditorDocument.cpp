#include "EditorDocument.h"

#include "Cp1251.h"
#include "IoError.h"
#include "LargeMemory.h"
#include "RegularFile.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>

namespace EditorText {

namespace {

// Decodes 1251 bytes into text as they come, a piece at a time: CR LF, CR and LF each become
// "\n", also a CR LF split between two pieces.
class TextDecoder {
public:
    explicit TextDecoder(char16_t* out = nullptr) : start_(out), d_(out) {}

    void feed(QByteArrayView bytes) {
        const char* s = bytes.data();
        const qsizetype n = bytes.size();
        qsizetype i = afterCr_ && n > 0 && s[0] == '\n' ? 1 : 0;
        afterCr_ = false;
        while (i < n) {
            // The run up to the next CR in one go; LF needs no change.
            const auto* cr = static_cast<const char*>(std::memchr(s + i, '\r', size_t(n - i)));
            const qsizetype end = cr ? cr - s : n;
            Cp1251::decodeTo(s + i, end - i, d_);
            d_ += end - i;
            if (!cr)
                break;
            *d_++ = u'\n';
            i = end + 1;
            if (i == n)
                afterCr_ = true;
            else if (s[i] == '\n')
                ++i;
        }
    }

    // The length of the text written, a final line break left out.
    qsizetype length() const {
        const qsizetype j = d_ - start_;
        return j > 0 && start_[j - 1] == u'\n' ? j - 1 : j;
    }

private:
    char16_t* start_;
    char16_t* d_;
    bool afterCr_ = false;
};

// Encodes the text a piece at a time into buffers of its own, every line ended with CR LF.
class TextEncoder {
public:
    explicit TextEncoder(QStringView text) : text_(text) {}

    // The next piece (valid until the next call); empty when the text is done.
    QByteArrayView next() {
        const char16_t* s = text_.utf16();
        const qsizetype n = text_.size();
        if (i_ == n)
            return {};
        qsizetype limit = std::min(n, i_ + kChars);
        if (limit < n && QChar::isHighSurrogate(s[limit - 1]) && QChar::isLowSurrogate(s[limit]))
            ++limit; // a pair stays whole: it is one "&#N;"
        // The piece's bytes, then each LF made CR LF on the way into the piece given out.
        bytes_.resize(0);
        Cp1251::encodeAppend(text_.sliced(i_, limit - i_), bytes_);
        i_ = limit;
        buffer_.resize(2 * bytes_.size() + 2);
        const char* from = bytes_.constData();
        const char* const end = from + bytes_.size();
        char* d = buffer_.data();
        while (from < end) {
            const auto* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
            const qsizetype run = (lf ? lf : end) - from;
            std::memcpy(d, from, size_t(run));
            d += run;
            if (!lf)
                break;
            *d++ = '\r';
            *d++ = '\n';
            from = lf + 1;
        }
        if (i_ == n) { // the last line's break
            *d++ = '\r';
            *d++ = '\n';
        }
        return QByteArrayView(buffer_.constData(), d - buffer_.constData());
    }

private:
    static constexpr qsizetype kChars = 256 * 1024;
    QStringView text_;
    qsizetype i_ = 0;
    QByteArray bytes_;
    QByteArray buffer_;
};

} // namespace

QString fromBytes(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    TextDecoder decoder(reinterpret_cast<char16_t*>(out.data()));
    decoder.feed(bytes);
    out.truncate(decoder.length());
    return out;
}

QByteArray toBytes(QStringView text) {
    QByteArray out;
    TextEncoder encoder(text);
    for (QByteArrayView piece = encoder.next(); !piece.isEmpty(); piece = encoder.next())
        out.append(piece);
    return out;
}

QString read(const QString& path) {
    // Straight from the file into the text through a small buffer: no copy of the file's
    // bytes is made, and the text's memory is touched once.
    QString out;
    TextDecoder decoder;
    const RegularFile::Result r = RegularFile::readPieces(
        path,
        [&](qint64 size) {
            out = QString(size, Qt::Uninitialized);
            LargeMemory::preferHugePages(out.data(), size * qsizetype(sizeof(QChar)));
            decoder = TextDecoder(reinterpret_cast<char16_t*>(out.data()));
        },
        [&](QByteArrayView piece) { decoder.feed(piece); });
    if (r.status != RegularFile::Status::Ok)
        throw IoError(path, RegularFile::message(r));
    out.truncate(decoder.length());
    return out;
}

void write(const QString& path, QStringView text) {
    TextEncoder encoder(text);
    TextFile::writePieces(path, [&] { return encoder.next(); });
}

void writeWorkingCopy(const QString& path, QStringView text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(path, f.errorString());
    const auto fail = [&] {
        const QString err = f.errorString();
        f.close();
        f.remove();
        throw IoError(path, err);
    };
    TextEncoder encoder(text);
    for (QByteArrayView piece = encoder.next(); !piece.isEmpty(); piece = encoder.next())
        if (f.write(piece.data(), piece.size()) != piece.size())
            fail();
    if (!f.flush())
        fail();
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
