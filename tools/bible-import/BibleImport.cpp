/*
 * Turns a tab-separated Bible text into a folder of HTML pages in 1251 with CR LF line ends, and
 * cross-reference data into one passage page per book. readTsv groups verse lines into books and
 * chapters in the order they first appear, attaching optional chapter headings. writeTranslation
 * then writes two stylesheets, the title page 00.htm, one page per book and the search index
 * Finding.txt. readCrossReferences parses seven-number lines, and writeParallelPassages writes an
 * R-prefixed page per book listing each verse's passages, with links aimed at the frames named
 * bottom and top. Malformed input and folder failures throw IoError.
 */
#include "BibleImport.h"

#include "OsisText.h"

#include "BibleBooks.h"
#include "Cp1251.h"
#include "IoError.h"
#include "TextFile.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace BibleImport {

namespace {

// Written to styles/theme.css and linked from the title page and every book page. It styles the
// classes those pages use, such as msotitle, nav, ps, v and vn.
const char16_t kThemeCss[] =
    u"body { font-family: \"DejaVu Serif\", \"Times New Roman\", serif; font-size: 17px;\r\n"
    u"  line-height: 1.45; color: #1a1a1a; background: #fffdf6; margin: 12px 24px; }\r\n"
    u"a { color: #1f3f8f; text-decoration: none; }\r\n"
    u"a:hover { text-decoration: underline; }\r\n"
    u".msotitle { font-size: 26px; font-weight: bold; color: #7a2e0e; text-align: center;\r\n"
    u"  margin: 8px 0 4px 0; }\r\n"
    u".nav { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 13px; color: #555;\r\n"
    u"  text-align: center; line-height: 1.9; }\r\n"
    u".nav a { display: inline-block; min-width: 1.8em; }\r\n"
    u"h4 { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 18px; color: #7a2e0e;\r\n"
    u"  border-bottom: 1px solid #e3d6b8; margin: 22px 0 8px 0; padding-bottom: 2px; }\r\n"
    u".ps { font-style: italic; color: #555; margin: 2px 0 6px 0; }\r\n"
    u".v { margin: 0 0 4px 0; }\r\n"
    u"a.vn { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 12px; font-weight: "
    u"bold;\r\n"
    u"  color: #9933FF; vertical-align: 2px; margin-right: 2px; }\r\n"
    u"sup.s { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 10px; }\r\n"
    u"sup.s a { color: #2f7d32; }\r\n"
    u".fr2 { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 14px; color: #777; }\r\n"
    u".fr4 { color: #c00000; font-weight: bold; }\r\n"
    u".fr8 { margin: 6px 0; }\r\n"
    u".src { font-size: 12px; color: #777; }\r\n";

// Written to styles/theme1.css and linked from the parallel-passage pages, whose paragraphs use
// the classes fr8, pp and src.
const char16_t kTheme1Css[] = u"body { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: "
                              u"14px; line-height: 1.4;\r\n"
                              u"  color: #1a1a1a; background: #f7f4ea; margin: 8px 16px; }\r\n"
                              u"a { color: #1f3f8f; text-decoration: none; }\r\n"
                              u"a:hover { text-decoration: underline; }\r\n"
                              u"p { margin: 3px 0 6px 0; }\r\n"
                              u".fr4 { color: #c00000; font-weight: bold; }\r\n"
                              u".fr8 { font-size: 16px; font-weight: bold; color: #7a2e0e; }\r\n"
                              u".pp b { color: #7a2e0e; }\r\n"
                              u".orth { font-size: 20px; }\r\n"
                              u".src { font-size: 12px; color: #777; }\r\n";

// Anchor shared by book pages, the index and passage pages so that their links meet; chapter 3,
// verse 16 gives c3v16.
QString anchor(int chapter, int verse) {
    return QStringLiteral("c%1v%2").arg(chapter).arg(verse);
}

QString chapterWord(int book) {
    return book == 19 ? QStringLiteral("Псалом") : QStringLiteral("Глава");
}

// Every line of output goes through here: it is encoded to 1251 and ended with CR LF.
void append(QByteArray& out, const QString& line) {
    out.append(Cp1251::encode(line)).append("\r\n");
}

// Opens a page up to its body with the given title and stylesheet link; finish closes it.
QByteArray head(const QString& title, const QString& css) {
    QByteArray out;
    append(out, QStringLiteral("<html>"));
    append(out, QStringLiteral("<head>"));
    append(out, QStringLiteral("<title>") + title + QStringLiteral("</title>"));
    append(out, QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + css +
                    QStringLiteral("\">"));
    append(out, QStringLiteral("</head>"));
    append(out, QStringLiteral("<body>"));
    return out;
}

void finish(QByteArray& out) {
    append(out, QStringLiteral("</body>"));
    append(out, QStringLiteral("</html>"));
}

// Creates missing parent folders as well; a failure is reported as IoError.
void mkpath(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw IoError(folder, QStringLiteral("cannot create the folder"));
}

// Parses one field as an integer; the error message quotes the whole line rather than the field.
int field(const QByteArray& line, QByteArrayView s, const QString& file) {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw IoError(file, QStringLiteral("not a number in the line: ") + QString::fromUtf8(line));
    return v;
}

// Splits on tabs; extra fields are allowed, but too few throw.
QList<QByteArray> fields(const QByteArray& line, int count, const QString& file) {
    QList<QByteArray> f = line.split('\t');
    if (f.size() < count)
        throw IoError(file,
                      QStringLiteral("too few fields in the line: ") + QString::fromUtf8(line));
    return f;
}

} // namespace

int Translation::verseCount() const {
    int n = 0;
    for (const Book& b : books)
        for (const Chapter& c : b.chapters)
            n += c.verses.size();
    return n;
}

// Text lines hold book, chapter, verse and text. Heading lines hold book, chapter, an unused third
// field and the heading. Empty lines are skipped in both.
QList<Book> readTsv(const QString& textFile, const QString& headingsFile) {
    QHash<qint64, QString> headings;
    if (!headingsFile.isEmpty()) {
        for (const QByteArray& line : TextFile::splitLines(TextFile::readBytes(headingsFile))) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> f = fields(line, 4, headingsFile);
            // Headings are keyed by book times 1000 plus chapter, so book 19, chapter 23 gives
            // 19023. A later line with the same key replaces the earlier one.
            headings.insert(qint64(field(line, f[0], headingsFile)) * 1000 +
                                field(line, f[1], headingsFile),
                            OsisText::escape(QString::fromUtf8(f[3])));
        }
    }
    QList<Book> books;
    for (const QByteArray& line : TextFile::splitLines(TextFile::readBytes(textFile))) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = fields(line, 4, textFile);
        const int b = field(line, f[0], textFile), c = field(line, f[1], textFile),
                  v = field(line, f[2], textFile);
        // The book must lie in 1..kCount; the chapter and verse need only be positive.
        if (b < 1 || b > BibleBooks::kCount || c < 1 || v < 1)
            throw IoError(textFile, QStringLiteral("no such verse: ") + QString::fromUtf8(line));
        // A book or chapter that comes back after another (a text not in order) goes on where
        // it stopped: written twice, its page would lose the first part.
        auto book =
            std::find_if(books.begin(), books.end(), [b](const Book& x) { return x.number == b; });
        if (book == books.end())
            book = books.insert(books.end(), Book{b, {}});
        QList<Chapter>& chapters = book->chapters;
        auto chapter = std::find_if(chapters.begin(), chapters.end(),
                                    [c](const Chapter& x) { return x.number == c; });
        if (chapter == chapters.end())
            chapter = chapters.insert(chapters.end(),
                                      Chapter{c, headings.value(qint64(b) * 1000 + c), {}});
        // The same escaped text fills both the html and the plain field of the verse. A repeated
        // verse number is appended again, not merged.
        const QString text = OsisText::escape(QString::fromUtf8(f[3]));
        chapter->verses.append(Verse{v, text, text});
    }
    return books;
}

void writeTranslation(const QString& folder, const Translation& t) {
    // mkpath creates the folder itself along with styles.
    mkpath(folder + QStringLiteral("/styles"));
    TextFile::writeBytes(folder + QStringLiteral("/styles/theme.css"), Cp1251::encode(kThemeCss));
    TextFile::writeBytes(folder + QStringLiteral("/styles/theme1.css"), Cp1251::encode(kTheme1Css));

    // The title page 00.htm holds the name, the title paragraphs and one link per book, in the
    // order of t.books.
    QByteArray title = head(t.name, QStringLiteral("styles/theme.css"));
    append(title, QStringLiteral("<p class=\"msotitle\">") + t.name + QStringLiteral("</p>"));
    for (const QString& p : t.titleParagraphs)
        append(title, QStringLiteral("<p class=\"fr8\">") + p + QStringLiteral("</p>"));
    QString list;
    for (const Book& b : t.books)
        list += QStringLiteral("<a href=\"") + BibleBooks::fileName(b.number) +
                QStringLiteral("\">") + BibleBooks::caption(b.number) + QStringLiteral("</a> ");
    // trimmed drops the blank left after the last link.
    append(title, QStringLiteral("<p class=\"nav\">") + list.trimmed() + QStringLiteral("</p>"));
    finish(title);
    TextFile::writeBytes(folder + QStringLiteral("/00.htm"), title);

    QByteArray index;
    // Space for 8 << 20 bytes is reserved so that the index, appended to once per verse, seldom
    // has to grow.
    index.reserve(8 << 20);
    for (const Book& b : t.books) {
        const QString caption = BibleBooks::caption(b.number);
        const QString file = BibleBooks::fileName(b.number);
        // Name of this book's passage page as writeParallelPassages saves it: R followed by the
        // book's file name.
        const QString refs = QStringLiteral("R") + file;
        QByteArray page = head(caption, QStringLiteral("styles/theme.css"));
        append(page, QStringLiteral("<p class=\"msotitle\">") + caption + QStringLiteral("</p>"));
        // The chapter links are left out for a book with a single chapter.
        if (b.chapters.size() > 1) {
            QString nav = QStringLiteral("<p class=\"nav\">");
            for (const Chapter& c : b.chapters)
                nav += QStringLiteral("<a href=\"#c%1\">%1</a> ").arg(c.number);
            append(page, nav.trimmed() + QStringLiteral("</p>"));
        }
        for (const Chapter& c : b.chapters) {
            // %1 is the chapter number and %2 the heading word, so chapter 3 gives an anchor named
            // c3 and the heading word followed by 3.
            append(page, QStringLiteral("<h4><a name=\"c%1\"></a>%2 %1</h4>")
                             .arg(c.number)
                             .arg(chapterWord(b.number)));
            if (!c.heading.isEmpty())
                append(page,
                       QStringLiteral("<p class=\"ps\">") + c.heading + QStringLiteral("</p>"));
            for (const Verse& v : c.verses) {
                const QString a = anchor(c.number, v.number);
                // The verse number is both the verse's anchor and a link to the same anchor on the
                // passage page, opened in the frame named bottom. The verse's index line that
                // follows links to it in this book page, labelled caption chapter:verse, then
                // holds the plain text.
                append(page, QStringLiteral("<p class=\"v\"><a class=\"vn\" name=\"") + a +
                                 QStringLiteral("\" href=\"") + refs + u'#' + a +
                                 QStringLiteral("\" target=\"bottom\">") +
                                 QString::number(v.number) + QStringLiteral("</a> ") + v.html +
                                 QStringLiteral("</p>"));
                // The blank after "</a>" lets the search find the verse's first word: it never
                // takes an occurrence at the first byte of a verse's text.
                append(index, QStringLiteral("<p><a href=\"") + file + u'#' + a +
                                  QStringLiteral("\">") + caption + u' ' +
                                  QString::number(c.number) + u':' + QString::number(v.number) +
                                  QStringLiteral("</a> ") + v.plain + QStringLiteral("</p>"));
            }
        }
        finish(page);
        TextFile::writeBytes(folder + u'/' + file, page);
    }
    // The index is written only once every book page has been written.
    TextFile::writeBytes(folder + QStringLiteral("/Finding.txt"), index);
}

// Each non-empty line holds seven integers: source book, chapter and verse, then target book,
// chapter, first verse and last verse.
QList<CrossReference> readCrossReferences(const QString& file) {
    QList<CrossReference> out;
    const QByteArray bytes = TextFile::readBytes(file);
    // The newline count is only a capacity hint, since empty lines are skipped and a last line
    // without a newline adds one.
    out.reserve(bytes.count('\n'));
    for (const QByteArray& line : TextFile::splitLines(bytes)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> f = fields(line, 7, file);
        CrossReference r{};
        // slots[i] is where field i goes, in the order of the line.
        int* slots[] = {&r.fromBook,  &r.fromChapter, &r.fromVerse, &r.toBook,
                        &r.toChapter, &r.toFirst,     &r.toLast};
        for (int i = 0; i < 7; ++i)
            *slots[i] = field(line, f[i], file);
        out.append(r);
    }
    return out;
}

void writeParallelPassages(const QString& folder, const QList<Book>& verses,
                           const QList<CrossReference>& refs, bool linkOldTestament) {
    mkpath(folder);
    // The passages of each verse, in the order of the file.
    QHash<qint64, QList<const CrossReference*>> byVerse;
    // Key of a verse: book 43, chapter 3, verse 16 gives 43003016.
    auto key = [](int b, int c, int v) { return (qint64(b) * 1000 + c) * 1000 + v; };
    for (const CrossReference& r : refs)
        byVerse[key(r.fromBook, r.fromChapter, r.fromVerse)].append(&r);
    // One page per book in verses. Every verse gets a line, with a fixed sentence when it has no
    // passages.
    for (const Book& b : verses) {
        const QString caption = BibleBooks::caption(b.number);
        QByteArray page = head(QStringLiteral("Параллельные места: ") + caption,
                               QStringLiteral("styles/theme1.css"));
        append(page, QStringLiteral("<p class=\"fr8\">Параллельные места: ") + caption +
                         QStringLiteral("</p>"));
        for (const Chapter& c : b.chapters) {
            for (const Verse& v : c.verses) {
                QString line = QStringLiteral("<p class=\"pp\"><a name=\"") +
                               anchor(c.number, v.number) + QStringLiteral("\"></a><b>") + caption +
                               u' ' + QString::number(c.number) + u':' + QString::number(v.number) +
                               QStringLiteral("</b> &mdash; ");
                const QList<const CrossReference*> list =
                    byVerse.value(key(b.number, c.number, v.number));
                if (list.isEmpty())
                    line += QStringLiteral("параллельных мест нет.");
                for (int i = 0; i < list.size(); ++i) {
                    const CrossReference& r = *list[i];
                    // A range is shown only when the last verse comes after the first: 5 and 7
                    // give :5-7, while 5 and 5 give :5.
                    QString name = BibleBooks::caption(r.toBook) + u' ' +
                                   QString::number(r.toChapter) + u':' + QString::number(r.toFirst);
                    if (r.toLast > r.toFirst)
                        name += u'-' + QString::number(r.toLast);
                    // A separator goes before every passage but the first.
                    if (i)
                        line += QStringLiteral("; ");
                    // A link into the frame named top is written only when linkOldTestament is set
                    // or the target is a New Testament book; otherwise only the name is written.
                    if (linkOldTestament || BibleBooks::isNewTestament(r.toBook))
                        line += QStringLiteral("<a href=\"") + BibleBooks::fileName(r.toBook) +
                                u'#' + anchor(r.toChapter, r.toFirst) +
                                QStringLiteral("\" target=\"top\">") + name +
                                QStringLiteral("</a>");
                    else
                        line += name;
                }
                append(page, line + QStringLiteral("</p>"));
            }
        }
        // Attribution line at the foot of every passage page.
        append(page, QStringLiteral("<p class=\"src\">Параллельные места: OpenBible.info "
                                    "(www.openbible.info, CC BY).</p>"));
        finish(page);
        // Saved as R followed by the book's file name, the name the verse links in book pages
        // point to.
        TextFile::writeBytes(folder + QStringLiteral("/R") + BibleBooks::fileName(b.number), page);
    }
}

} // namespace BibleImport
