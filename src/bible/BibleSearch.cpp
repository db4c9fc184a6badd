/*
 * Builds the two search pages of a translation from its index Finding.txt. run encodes the text to
 * 1251 bytes and uses the ByteFinder to jump from one occurrence to the next across the whole
 * index. For each occurrence it cuts out the surrounding line, splits it into link and verse with
 * split, and lets highlight copy the verse with its marked occurrences onto the result page. Lines
 * where highlight accepts nothing are taken off the page again, so only counted verses appear. The
 * accepted total goes into the start page, which is written after the result page.
 */
#include "BibleSearch.h"

#include "BibleTranslations.h"
#include "ByteFinder.h"
#include "Cp1251.h"
#include "SectionSearch.h"
#include "TextFile.h"

#include <QFileInfo>

namespace BibleSearch {

namespace {

const QByteArrayView kLinkEnd("</a>");

// Bytes that may follow a whole-word match; the end of the verse is not among them, because
// highlight checks the bound before it calls this.
bool isWordAfter(char c) {
    switch (c) {
    case ' ':
    case '.':
    case ',':
    case '!':
    case ':':
    case ';':
    case '"':
    case '?':
    case ']':
        return true;
    default:
        return false;
    }
}

bool isWordBefore(char c) {
    return c == ' ' || c == '"' || c == '[';
}

// Joins the items, each ending in CR LF, into the fixed head of a page.
QByteArray lines(std::initializer_list<const char*> items) {
    QByteArray out;
    for (const char* s : items)
        out.append(s).append("\r\n");
    return out;
}

// Start of the line holding position p.
qsizetype lineStart(const char* d, qsizetype p) {
    while (p > 0 && d[p - 1] != '\n' && d[p - 1] != '\r')
        --p;
    return p;
}

} // namespace

IndexLine split(QByteArrayView line) {
    const qsizetype p = line.indexOf(kLinkEnd);
    if (p < 0)
        return {line, line};
    const qsizetype from = p + kLinkEnd.size();
    // The four bytes dropped are the closing "</p>" of the line, which run appends again. Example:
    // "<a>x</a>abc</p>" has "</a>" at 4, so from is 8 and len is 15 - 8 - 4 = 3, giving the verse
    // "abc". The max keeps len at 0 on a line cut short after the link.
    const qsizetype len = std::max<qsizetype>(0, line.size() - from - 4);
    return {line.first(from), line.sliced(from, len)};
}

int highlight(QByteArrayView verse, const ByteFinder& finder, bool wholeWord, QByteArray& out) {
    const qsizetype L = finder.size();
    const qsizetype n = verse.size();
    const char* d = verse.data();
    if (L == 0) {
        out.append(verse);
        return 0;
    }
    qsizetype copied = 0;
    qsizetype scan = 1; // an occurrence at the first byte is never taken
    int k = 0;
    while (scan + L <= n) {
        const qsizetype o = finder.find(d, n, scan);
        if (o < 0)
            break;
        // Requiring o + L < n rejects a word that ends the verse. d[o - 1] is always in range
        // because the scan never starts below 1.
        if (wholeWord && !(o + L < n && isWordAfter(d[o + L]) && isWordBefore(d[o - 1]))) {
            scan = o + L + 1;
            continue;
        }
        // Example: in the verse " bog." the needle "bog" is found at 1. The byte after it is '.'
        // and the byte before is ' ', so it is marked, copied becomes 4 and scan jumps to 6, past
        // the end. The final "." is then copied after the loop.
        out.append(d + copied, o - copied)
            .append("<font color=\"#FF0001\"><b>")
            .append(d + o, L)
            .append("</b></font>");
        copied = o + L;
        ++k;
        scan = o + L + 2;
    }
    // The tail after the last mark, or the whole verse when nothing was accepted.
    out.append(d + copied, n - copied);
    return k;
}

QString counterText(qint64 total) {
    return QString::number(total) + QStringLiteral("  ");
}

qint64 run(const QString& translationFolder, const QString& text, const Options& options) {
    const QString indexPath =
        BibleTranslations::existing(translationFolder, QStringLiteral("Finding.txt"));
    QByteArray index;
    // With no index file the index stays empty, the loop finds nothing and the page gets the
    // not-found paragraph.
    if (!indexPath.isEmpty() && QFileInfo(indexPath).isFile())
        index = TextFile::readBytes(indexPath);
    const QByteArray needle = Cp1251::encode(text);
    const ByteFinder finder(needle, options.matchCase);

    QByteArray page =
        lines({"<html>", "<head>",
               "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/theme1.css\">",
               "<base target=\"top\">", "</head>", "<body>"});
    page.reserve(page.size() + (1 << 16));
    qint64 total = 0;
    const char* d = index.constData();
    const qsizetype n = index.size();
    // Only lines that hold the text somewhere are split and highlighted: find the next
    // occurrence in the whole index, take its line, go on after that line.
    // One verse a line: a text with a line break is found nowhere.
    const bool searchable = !needle.isEmpty() && !needle.contains('\r') && !needle.contains('\n');
    qsizetype at = 0;
    while (searchable && at < n) {
        const qsizetype o = finder.find(d, n, at);
        if (o < 0)
            break;
        const qsizetype start = lineStart(d, o);
        // The line ends at the first break after the occurrence, or at the end of the index when
        // there is none. Because at moves to that break, each line is handled once even when it
        // holds several occurrences.
        qsizetype end = findLineBreak(d, n, o + needle.size());
        if (end < 0)
            end = n;
        const IndexLine line = split(QByteArrayView(d + start, end - start));
        const qsizetype mark = page.size();
        page.append(line.link);
        const int k = highlight(line.verse, finder, options.wholeWord, page);
        // An occurrence lying only in the link, or one the whole-word rule rejects, gives k = 0.
        // Truncating to mark then removes the link already written for it.
        if (k > 0) {
            page.append("</p>");
            page.append("\r\n");
            total += k;
        } else {
            page.truncate(mark);
        }
        at = end;
    }
    // Also reached with an empty text or one holding a line break, neither of which is searched.
    if (total == 0)
        page.append(Cp1251::encode(
            u"<p class=fr4>Не найдено ни одного употребления искомого текста</p>\r\n"));
    page.append("</body>\r\n</html>\r\n");
    TextFile::writeBytes(translationFolder + QStringLiteral("/FindResult.htm"), page);

    QByteArray start =
        lines({"<html>", "<head>",
               "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/theme.css\">",
               "<base target=\"top\">"});
    start.append(
        Cp1251::encode(u"<title>Стартовая страница поиска</title>\r\n"
                       u"</head>\r\n"
                       u"<body>\r\n"
                       u"<p class=\"fr2\">Стартовая страница</p>\r\n"
                       u"<p class=\"msotitle\">Поисковая система Библии</p>\r\n"
                       u"<p class=\"fr8\">Количество употреблений текста <span class=fr4>"));
    start.append(SummaryText(text))
        .append("</span>: <span class=fr4>")
        .append(Cp1251::encode(counterText(total)))
        .append("</span>.</p>\r\n");
    start.append(Cp1251::encode(
        u"<p class=\"fr8\">В нижней части окна представлены тексты Библии, содержащие искомый "
        u"текст.</p>\r\n"
        u"<p class=\"fr8\">Гиперссылка на <span class=fr4>названии книги</span>, в начале каждого "
        u"текста, открывает данный текст в основном тексте Библии.\r\n"
        u"<p class=\"fr8\">Надпись на панели поиска содержит количество употреблений искомого "
        u"текста, во всех книгах Библии.</p>\r\n"
        u"</body>\r\n"
        u"</html>\r\n"));
    TextFile::writeBytes(translationFolder + QStringLiteral("/FindStart.htm"), start);
    return total;
}

} // namespace BibleSearch
