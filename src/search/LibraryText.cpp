/*
 * Turns the 1251 bytes of a book page into text and words for the library index. A single scanner,
 * scan, walks the page once and hands each decoded character to a callback with the byte range it
 * came from. extract collects those characters into a string, while forEachWord groups runs of
 * letters, digits and marks into Word records that carry that byte span and a lower-cased UTF-8
 * normal form. normalForm and textWords apply the same normalization to typed text, so query words
 * and page words compare as equal strings.
 */
#include "LibraryText.h"

#include "Cp1251.h"

#include <QChar>

#include <array>
#include <cstring>

namespace LibraryText {
namespace {

// Tags that do not break a word: text formatting inside a line.
bool isInlineTag(QByteArrayView name) {
    // Compared against the lower-cased tag name; a listed tag is skipped without a blank, so
    // "<b>wo</b>rd" still gives one word.
    static constexpr const char* kInline[] = {
        "a",      "abbr",   "acronym", "b",   "big",  "cite", "code", "del",  "dfn",   "em",
        "font",   "i",      "ins",     "kbd", "mark", "q",    "s",    "samp", "small", "span",
        "strike", "strong", "sub",     "sup", "tt",   "u",    "var",  "wbr",  "nobr"};
    for (const char* t : kInline)
        if (name == QByteArrayView(t))
            return true;
    return false;
}

struct Entity {
    const char* name;
    char16_t ch;
};
// Named references that scan decodes; a name not listed here leaves the '&' as a plain character.
constexpr Entity kEntities[] = {
    {"amp", u'&'},      {"lt", u'<'},      {"gt", u'>'},      {"quot", u'"'},    {"apos", u'\''},
    {"nbsp", 0xA0},     {"laquo", 0xAB},   {"raquo", 0xBB},   {"mdash", 0x2014}, {"ndash", 0x2013},
    {"hellip", 0x2026}, {"copy", 0xA9},    {"reg", 0xAE},     {"shy", 0xAD},     {"bdquo", 0x201E},
    {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sect", 0xA7},
    {"middot", 0xB7},   {"deg", 0xB0},     {"acute", 0xB4},   {"times", 0xD7},   {"bull", 0x2022}};

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Position of the case-insensitive ASCII needle at or after from, or n.
qsizetype findNoCase(const char* d, qsizetype n, qsizetype from, QByteArrayView needle) {
    // The needle must already be lower case, since only the page bytes are lowered; e.g.
    // "</SCRIPT" matches the needle "</script".
    for (qsizetype i = from; i + needle.size() <= n; ++i) {
        qsizetype k = 0;
        while (k < needle.size() && lowerAscii(d[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return n;
}

// Walks the page and hands every char of its text to emit(c, from, to), the bytes it came
// from being [from, to). A tag that breaks words is handed as a blank.
template <class Emit> void scan(QByteArrayView page, Emit&& emit) {
    const char* d = page.data();
    const qsizetype n = page.size();
    qsizetype i = 0;
    while (i < n) {
        const char b = d[i];
        if (b == '<') {
            // A comment is handed as one blank spanning the whole comment; without "-->" it runs
            // to the end of the page.
            if (n - i >= 4 && std::memcmp(d + i, "<!--", 4) == 0) {
                const QByteArrayView rest(d + i + 4, n - i - 4);
                const qsizetype e = rest.indexOf("-->");
                const qsizetype next = e < 0 ? n : i + 4 + e + 3;
                if (!emit(char32_t(' '), i, next))
                    return;
                i = next;
                continue;
            }
            qsizetype p = i + 1;
            const bool closing = p < n && d[p] == '/';
            if (closing)
                ++p;
            const qsizetype nameStart = p;
            // Only the first 16 name bytes are kept; a longer name is still consumed, and a
            // nameSize past 16 counts as not inline, so it gives a blank.
            char name[16];
            qsizetype nameSize = 0;
            while (p < n && isAsciiAlnum(d[p])) {
                if (nameSize < qsizetype(sizeof name))
                    name[nameSize] = lowerAscii(d[p]);
                ++nameSize;
                ++p;
            }
            // A '<' followed by neither a name character nor '!' is ordinary text, e.g. in "a <
            // b", and is handed as the character itself.
            const bool markup = p > nameStart || (p < n && d[p] == '!');
            if (!markup) {
                if (!emit(char32_t('<'), i, i + 1))
                    return;
                ++i;
                continue;
            }
            const void* gt = std::memchr(d + p, '>', size_t(n - p));
            qsizetype next = gt ? static_cast<const char*>(gt) - d + 1 : n;
            const QByteArrayView tag(name, std::min<qsizetype>(nameSize, sizeof name));
            if (!closing && (tag == "script" || tag == "style" || tag == "title")) {
                // Not text of the page (the title is indexed on its own).
                const QByteArrayView end = tag == "script"  ? QByteArrayView("</script")
                                           : tag == "style" ? QByteArrayView("</style")
                                                            : QByteArrayView("</title");
                // The skipped element runs to its end tag's '>', so "<script>x</script>" is handed
                // as a single blank; without an end tag the rest of the page is dropped.
                const qsizetype e = findNoCase(d, n, next, end);
                const void* gt2 = e < n ? std::memchr(d + e, '>', size_t(n - e)) : nullptr;
                next = gt2 ? static_cast<const char*>(gt2) - d + 1 : n;
            }
            if (nameSize > qsizetype(sizeof name) || !isInlineTag(tag))
                if (!emit(char32_t(' '), i, next))
                    return;
            i = next;
            continue;
        }
        if (b == '&') {
            qsizetype p = i + 1;
            char32_t c = 0;
            bool ok = false;
            if (p < n && d[p] == '#') {
                ++p;
                const bool hex = p < n && (d[p] == 'x' || d[p] == 'X');
                if (hex)
                    ++p;
                const qsizetype digits = p;
                quint32 v = 0;
                // At most 8 digits are read; the value must be nonzero, within Unicode and outside
                // the surrogate range, or the '&' stays text. E.g. "&#x41;" gives 'A' with its ';'
                // consumed, while "&#0;" stays as text.
                while (p < n && p - digits < 8) {
                    const char c2 = d[p];
                    int digit = -1;
                    if (c2 >= '0' && c2 <= '9')
                        digit = c2 - '0';
                    else if (hex && lowerAscii(c2) >= 'a' && lowerAscii(c2) <= 'f')
                        digit = lowerAscii(c2) - 'a' + 10;
                    if (digit < 0)
                        break;
                    v = v * (hex ? 16 : 10) + quint32(digit);
                    ++p;
                }
                if (p > digits && v > 0 && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                    ok = true;
                    c = char32_t(v);
                    if (p < n && d[p] == ';')
                        ++p;
                }
            } else {
                const qsizetype nameStart = p;
                // A named reference needs a closing ';' and a name of up to 8 letters or digits.
                while (p < n && p - nameStart < 8 && isAsciiAlnum(d[p]))
                    ++p;
                if (p < n && d[p] == ';') {
                    const QByteArrayView name(d + nameStart, p - nameStart);
                    for (const Entity& e : kEntities)
                        if (name == QByteArrayView(e.name)) {
                            ok = true;
                            c = e.ch;
                            ++p;
                            break;
                        }
                }
            }
            if (ok) {
                if (!emit(c, i, p))
                    return;
                i = p;
                continue;
            }
        }
        // Any byte not consumed as markup or a reference maps through the 1251 table, one byte to
        // one character.
        if (!emit(char32_t(Cp1251::charOf(static_cast<unsigned char>(b)).unicode()), i, i + 1))
            return;
        ++i;
    }
}

bool isWordChar(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Appends the normal form of one char of a word (lower case, "ё" as "е", marks dropped).
void appendForm(std::string& out, char32_t c) {
    if (QChar::isMark(c))
        return;
    c = QChar::toLower(c);
    if (c == 0x451)
        c = 0x435;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // Lowered code points are encoded as UTF-8 by hand; e.g. U+0430, below 0x800, becomes the
        // two bytes 0xD0 0xB0.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString extract(QByteArrayView page) {
    QString out;
    out.reserve(page.size());
    // A character beyond U+FFFF needs a surrogate pair, which fromUcs4 builds.
    scan(page, [&](char32_t c, qsizetype, qsizetype) {
        if (c < 0x10000) {
            out += QChar(char16_t(c));
        } else {
            const char32_t u[1] = {c};
            out += QString::fromUcs4(u, 1);
        }
        return true;
    });
    return out;
}

void forEachWord(QByteArrayView page, const std::function<bool(const Word&)>& f) {
    Word w;
    bool inWord = false;
    // Hands the word just ended to f; false when f asks to stop.
    auto flush = [&] {
        // A word made only of marks has an empty form and is not handed to f; flushing outside a
        // word does nothing.
        const bool go = !inWord || w.form.empty() || f(w);
        inWord = false;
        return go;
    };
    bool go = true;
    scan(page, [&](char32_t c, qsizetype from, qsizetype to) {
        if (!isWordChar(c))
            return go = flush();
        if (!inWord) {
            inWord = true;
            w.start = from;
            w.form.clear();
        }
        // end follows the last character's range, so a word's span includes any inline tags and
        // references inside it.
        w.end = to;
        appendForm(w.form, c);
        return true;
    });
    // The page may end inside a word; that last word is flushed unless f has already asked to
    // stop.
    if (go)
        flush();
}

QList<Word> words(QByteArrayView page) {
    QList<Word> out;
    forEachWord(page, [&](const Word& w) {
        out.append(w);
        return true;
    });
    return out;
}

std::string normalForm(QStringView word) {
    std::string out;
    // Unlike textWords, nothing is filtered out: a blank or punctuation inside word stays in the
    // form.
    for (char32_t c : word.toUcs4())
        appendForm(out, c);
    return out;
}

QList<std::string> textWords(QStringView text) {
    QList<std::string> out;
    std::string w;
    for (char32_t c : text.toUcs4()) {
        // Splits with the same isWordChar test the page scan uses, so typed words and page words
        // are normalized alike.
        if (isWordChar(c)) {
            appendForm(w, c);
        } else if (!w.empty()) {
            out.append(w);
            w.clear();
        }
    }
    if (!w.empty())
        out.append(w);
    return out;
}

} // namespace LibraryText
