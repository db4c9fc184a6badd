#include "HtmlReformat.h"

#include "Cp1251.h"
#include "TextFile.h"

#include <QFileInfo>

namespace {

QChar lowerChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
    const int b = Cp1251::byteOf(c);
    return b >= 0 ? Cp1251::charOf(Cp1251::toLower(static_cast<unsigned char>(b))) : c.toLower();
}

// Whether the tag text (ASCII, lower case) starts at s[i], ignoring case.
bool tagAt(const QString& s, qsizetype i, QLatin1StringView tag) {
    if (s.size() - i < tag.size())
        return false;
    for (qsizetype j = 0; j < tag.size(); ++j)
        if (lowerChar(s[i + j]) != QLatin1Char(tag[j]))
            return false;
    return true;
}

// Tags that get a break before them; "<li" also counts at "<link", "<body" also breaks later.
constexpr QLatin1StringView kBreakBefore[] = {
    QLatin1StringView("<title>"), QLatin1StringView("<!--"),   QLatin1StringView("<link"),
    QLatin1StringView("<meta"),   QLatin1StringView("<body"),  QLatin1StringView("</head"),
    QLatin1StringView("<p"),      QLatin1StringView("<li"),    QLatin1StringView("<h"),
    QLatin1StringView("</body"),  QLatin1StringView("</html"), QLatin1StringView("<tr"),
    QLatin1StringView("<table"),  QLatin1StringView("</table")};
// Tags that get a break after the first ">" that follows their start ("<br>" ends in its own).
constexpr QLatin1StringView kBreakAfterClose[] = {
    QLatin1StringView("<br>"), QLatin1StringView("<td"), QLatin1StringView("<body")};

} // namespace

// Each tag text starts with "<" and holds no other "<", and every break goes before a "<" or
// after a ">", so no break ever falls inside a tag text and the passes do not disturb one
// another: the breaks of all passes can be placed in one walk over the string.
QString SplitBeforeTags(const QString& s) {
    QString out;
    out.reserve(s.size() + s.size() / 8 + 16);
    int pendingAfterClose = 0;
    for (qsizetype i = 0, n = s.size(); i < n; ++i) {
        const QChar c = s[i];
        if (c == u'<') {
            int before = 0;
            for (QLatin1StringView tag : kBreakBefore)
                before += tagAt(s, i, tag);
            for (QLatin1StringView tag : kBreakAfterClose)
                pendingAfterClose += tagAt(s, i, tag);
            for (int k = 0; k < before; ++k)
                out.append(QLatin1StringView("\r\n"));
        }
        out.append(c);
        if (c == u'>') {
            for (; pendingAfterClose > 0; --pendingAfterClose)
                out.append(QLatin1StringView("\r\n"));
        }
    }
    return out;
}

void LowerCaseTags(QStringList& lines) {
    // A comment runs from "<!--" to the next "-->", across lines too, and keeps its letters:
    // it carries the book's author and the shelf's notes. A "<" in text lowers up to the next
    // ">" but stops at a comment that opens before it.
    static constexpr QLatin1StringView kOpen("<!--"), kClose("-->");
    bool inComment = false;
    for (QString& line : lines) {
        qsizetype from = 0;
        // The next comment opening at or after `from`; found again only once passed, so each
        // line is scanned a bounded number of times.
        qsizetype comment = -2;
        for (;;) {
            if (inComment) {
                const qsizetype end = line.indexOf(kClose, from);
                if (end < 0)
                    break;
                inComment = false;
                from = end + kClose.size();
                continue;
            }
            const qsizetype open = line.indexOf(u'<', from);
            if (open < 0)
                break;
            if (comment != -1 && comment < open)
                comment = line.indexOf(kOpen, open);
            if (comment == open) {
                inComment = true;
                from = open + kOpen.size();
                continue;
            }
            qsizetype close = line.indexOf(u'>', open + 1);
            if (close < 0) {
                // The "<" lowers nothing, but a comment that opens after it still opens.
                if (comment < 0)
                    break;
                inComment = true;
                from = comment + kOpen.size();
                continue;
            }
            if (comment >= 0 && comment < close)
                close = comment - 1;
            QChar* p = line.data();
            for (qsizetype i = open; i <= close; ++i)
                p[i] = lowerChar(p[i]);
            from = close + 1;
        }
    }
}

void CompactWhitespace(QStringList& lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        QString s;
        if (line.contains(QLatin1StringView("  "))) {
            s.reserve(line.size());
            for (qsizetype i = 0; i < line.size(); ++i)
                if (!(line[i] == u' ' && i > 0 && line[i - 1] == u' '))
                    s.append(line[i]);
        } else {
            s = line;
        }
        if (s.endsWith(u' '))
            s.chop(1);
        if (!s.isEmpty())
            out.append(s);
    }
    lines = std::move(out);
}

QStringList ReformatLines(const QStringList& lines) {
    QString joined;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 1;
    joined.reserve(size + size / 8);
    for (const QString& l : lines) {
        joined.append(u' ');
        joined.append(SplitBeforeTags(l));
    }
    // Breaks are CR LF (the ones just inserted); a lone CR or LF counts as one too.
    QStringList out;
    AppendSplitAtBreaks(out, joined);
    LowerCaseTags(out);
    CompactWhitespace(out);
    return out;
}

void ReformatPageFile(const QString& path) {
    TextFile::writeLines(path, ReformatLines(TextFile::readLines(path)));
}

QString ReformatDoneMessage(const QString& path) {
    return QStringLiteral("Переформатирование текста\r\nв файле ") + QFileInfo(path).fileName() +
           QStringLiteral(", выполнено!");
}

void AppendSplitAtBreaks(QStringList& out, const QString& joined) {
    qsizetype start = 0;
    const qsizetype n = joined.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = joined[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(joined.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && joined[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        out.append(joined.mid(start));
}
