/*
 * Turns SWORD modules into the importer's books and pages. read walks a Bible module verse by
 * verse, renders each raw OSIS entry with renderOsis into page markup, index text and an optional
 * canonical title, and groups the results into books and chapters. writeStrongDictionaries walks
 * StrongsHebrew and StrongsGreek, renders each TEI entry with renderEntry and writes them a
 * hundred numbers per page, plus a companion list page. Both tag scanners split markup with
 * parseTag, keep a little state (a skip depth, an open-element stack) and copy the text between
 * tags escaped. strongPage and strongAnchor name the file and anchor that both the verse links and
 * the dictionary pages use, so the two must agree.
 */
#include "SwordBible.h"

#include "BibleBooks.h"
#include "Cp1251.h"
#include "IoError.h"
#include "OsisText.h"
#include "TextFile.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

#include <swkey.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <memory>

using namespace BibleImport;

namespace SwordBible {

namespace {

// Each public entry point builds its own manager here. The mods.d test runs first, so a wrong
// prefix is reported as such rather than as a module that is not installed.
std::unique_ptr<sword::SWMgr> openManager(const QString& prefix) {
    sword::SWLog::getSystemLog()->setLogLevel(0);
    if (!QDir(prefix + QStringLiteral("/mods.d")).exists())
        throw IoError(prefix, QStringLiteral("no SWORD installation (mods.d) here"));
    return std::make_unique<sword::SWMgr>(prefix.toUtf8().constData());
}

// The returned module belongs to mgr and is usable only while that manager lives.
sword::SWModule* moduleOf(sword::SWMgr& mgr, const QString& prefix, const QString& name) {
    sword::SWModule* m = mgr.getModule(name.toUtf8().constData());
    if (!m)
        throw IoError(prefix, QStringLiteral("the SWORD module ") + name +
                                  QStringLiteral(" is not installed here"));
    return m;
}

// Collapses whitespace runs to one blank, trims, then drops a blank before a comma: "word  , next"
// becomes "word , next" and then "word, next".
QString simplified(const QString& s) {
    return s.simplified().replace(QStringLiteral(" ,"), QStringLiteral(","));
}

// text is the whole tag, brackets included, kept for attribute lookups. It is a view into the
// scanned string, so it is valid only while that string lives.
struct Tag {
    QString name;
    bool end = false;
    bool empty = false;
    QStringView text;
};

// Expects t to begin with '<' and end with '>'. The name stops at the first whitespace: "<w
// lemma=\"strong:H07225\"/>" gives name "w", empty true, end false.
Tag parseTag(QStringView t) {
    Tag tag;
    tag.text = t;
    QStringView inner = t.sliced(1, t.size() - 2);
    if (inner.startsWith(u'/')) {
        tag.end = true;
        inner = inner.sliced(1);
    }
    if (inner.endsWith(u'/')) {
        tag.empty = true;
        inner.chop(1);
    }
    qsizetype n = 0;
    while (n < inner.size() && !inner[n].isSpace())
        ++n;
    tag.name = inner.first(n).toString();
    return tag;
}

} // namespace

// Pages hold a hundred numbers each: 7225 goes to 7225 / 100 = 72, giving "strong/H72.htm", and
// 1..99 go to "strong/H0.htm". writeDictionary groups its entries by the same n / 100.
QString strongPage(bool hebrew, int number) {
    return QStringLiteral("strong/%1%2.htm").arg(QChar(hebrew ? u'H' : u'G')).arg(number / 100);
}

// No leading zeros: 7225 gives "H7225", the anchor writeDictionary places before each entry.
QString strongAnchor(bool hebrew, int number) {
    return QStringLiteral("%1%2").arg(QChar(hebrew ? u'H' : u'G')).arg(number);
}

Rendered renderOsis(QStringView osis, bool strongLinks) {
    // A lemma may carry several numbers, such as "strong:H0853 strong:H07225". Leading zeros are
    // dropped, so H07225 yields 7225.
    static const QRegularExpression strongRe(QStringLiteral("strong:([GH])0*(\\d+)"));
    Rendered r;
    QString html, plain, title;
    int skip = 0;           // inside a note
    bool inTitle = false;   // inside a canonical title
    bool afterNote = false; // a note just ended
    // One entry per open <w>, empty when it has no links; it is popped at </w>, so the links
    // follow the word's text.
    QList<QString> words;   // the Strong links of each open <w>
    qsizetype i = 0;
    while (i < osis.size()) {
        if (osis[i] == u'<') {
            const qsizetype close = osis.indexOf(u'>', i);
            // An unclosed '<' ends the scan, and the rest of the entry is lost.
            if (close < 0)
                break;
            const Tag tag = parseTag(osis.sliced(i, close - i + 1));
            i = close + 1;
            // Notes are handled before the skip test so the nesting depth stays right inside
            // notes. An empty <note/> leaves the depth alone but still sets afterNote.
            if (tag.name == u"note") {
                if (!tag.empty)
                    skip += tag.end ? -1 : 1;
                // A note often stands where the blank between two words would be.
                afterNote = skip == 0;
                continue;
            }
            if (skip > 0)
                continue;
            // Only an opening title with canonical="true" sends text to the title. Any closing
            // title ends it, and the text of a non-canonical title stays in the verse text.
            if (tag.name == u"title") {
                if (!tag.empty)
                    inTitle = !tag.end && OsisText::attribute(tag.text, u"canonical") == u"true";
                continue;
            }
            // Markup inside a canonical title goes to the title; plain never receives title text.
            QString& out = inTitle ? title : html;
            if (tag.name == u"w" && !tag.empty) {
                if (!tag.end) {
                    // A word that starts right after a note gets a blank before it, in both the
                    // page and the index form.
                    if (afterNote) {
                        out += u' ';
                        plain += u' ';
                        afterNote = false;
                    }
                    QString links;
                    if (strongLinks) {
                        auto it = strongRe.globalMatch(OsisText::attribute(tag.text, u"lemma"));
                        while (it.hasNext()) {
                            const auto m = it.next();
                            const bool hebrew = m.captured(1) == u"H";
                            const int number = m.captured(2).toInt();
                            links += QStringLiteral("<a href=\"") + strongPage(hebrew, number) +
                                     u'#' + strongAnchor(hebrew, number) +
                                     QStringLiteral("\" target=\"bottom\">") +
                                     QString::number(number) + QStringLiteral("</a>");
                        }
                    }
                    words.append(links);
                } else if (!words.isEmpty()) {
                    const QString links = words.takeLast();
                    if (!links.isEmpty())
                        out +=
                            QStringLiteral("<sup class=\"s\">") + links + QStringLiteral("</sup>");
                }
            } else if (tag.name == u"transChange" && !tag.empty) {
                out += tag.end ? QStringLiteral("</i>") : QStringLiteral("<i>");
            } else if (tag.name == u"lb" || tag.name == u"l" || tag.name == u"lg") {
                // Line breaks and poetry lines become one blank; simplified collapses repeated
                // blanks at the end.
                out += u' ';
                if (!inTitle)
                    plain += u' ';
            }
            continue;
        }
        qsizetype next = osis.indexOf(u'<', i);
        if (next < 0)
            next = osis.size();
        if (skip == 0) {
            QString text = OsisText::escape(OsisText::decodeEntities(osis.sliced(i, next - i)));
            // Text after a note gets a blank only when it starts with a letter or digit, so a
            // comma or period stays attached to the word before. Any non-empty text clears
            // afterNote.
            if (afterNote && !text.isEmpty()) {
                if (text[0].isLetterOrNumber())
                    text.prepend(u' ');
                afterNote = false;
            }
            if (inTitle) {
                title += text;
            } else {
                html += text;
                plain += text;
            }
        }
        i = next;
    }
    r.html = simplified(html);
    r.plain = simplified(plain);
    r.title = simplified(title);
    return r;
}

// The description comes from the module's configuration and is decoded as UTF-8.
QString description(const QString& prefix, const QString& module) {
    auto mgr = openManager(prefix);
    return QString::fromUtf8(moduleOf(*mgr, prefix, module)->getDescription());
}

QList<Book> read(const QString& prefix, const QString& module, const Options& o) {
    auto mgr = openManager(prefix);
    sword::SWModule* m = moduleOf(*mgr, prefix, module);
    // Only a module keyed by verses is accepted; any other kind throws.
    auto* key = dynamic_cast<sword::VerseKey*>(m->getKey());
    if (!key)
        throw IoError(prefix, module + QStringLiteral(" is not a Bible text"));
    // Keeps the walk off the introduction entries (chapter or verse 0); the c < 1 || v < 1 test
    // below drops any that still appear.
    key->setIntros(false);
    QList<Book> books;
    // popError turns true once increment moves past the last entry, which ends the loop.
    for (m->setPosition(sword::TOP); !m->popError(); m->increment()) {
        // fromOsis gives 0 for a book name it does not know, and that entry is skipped.
        const int b = BibleBooks::fromOsis(QString::fromLatin1(key->getOSISBookName()));
        if (b == 0 || (o.newTestamentOnly && !BibleBooks::isNewTestament(b)))
            continue;
        const int c = key->getChapter(), v = key->getVerse();
        if (c < 1 || v < 1)
            continue;
        const Rendered r = renderOsis(QString::fromUtf8(m->getRawEntry()), o.strongLinks);
        // A verse with neither text nor canonical title is left out. One with only a title is
        // kept, with empty html.
        if (r.html.isEmpty() && r.title.isEmpty())
            continue;
        // A new Book or Chapter starts whenever the number differs from the last one stored, so a
        // book met again after another would get a second entry.
        if (books.isEmpty() || books.last().number != b)
            books.append(Book{b, {}});
        QList<Chapter>& chapters = books.last().chapters;
        if (chapters.isEmpty() || chapters.last().number != c)
            chapters.append(Chapter{c, {}, {}});
        // A title becomes the chapter heading only on the chapter's first stored verse, such as a
        // psalm's superscription on verse 1.
        if (!r.title.isEmpty() && chapters.last().verses.isEmpty())
            chapters.last().heading = r.title;
        chapters.last().verses.append(Verse{v, r.html, r.plain});
    }
    // The Russian order puts the general epistles after Acts: sort the books by it.
    std::sort(books.begin(), books.end(),
              [](const Book& a, const Book& b) { return a.number < b.number; });
    return books;
}

namespace {

// One dictionary entry (TEI) as page markup: the word, its transliteration and pronunciation,
// the definition with its references as links to the entries they name.
QString renderEntry(QStringView tei) {
    // Matches a reference label such as "H0430", giving 430.
    static const QRegularExpression refText(QStringLiteral("^([GH])0*(\\d+)$"));
    QString out;
    int skip = 0;
    bool inRef = false;
    QString refLabel;
    // Closers are a stack: each end tag appends the most recent one. Their trailing blank keeps
    // the next word apart.
    QStringList closers; // the closing markup of the open orth, pron and hi
    qsizetype i = 0;
    while (i < tei.size()) {
        if (tei[i] == u'<') {
            const qsizetype close = tei.indexOf(u'>', i);
            if (close < 0)
                break;
            const Tag tag = parseTag(tei.sliced(i, close - i + 1));
            i = close + 1;
            const QString type = OsisText::attribute(tag.text, u"type");
            // An orth of type "writing" is dropped with everything inside it; skip counts its
            // nesting so the matching end tag restores output.
            if (tag.name == u"orth" && !tag.end && type == u"writing") {
                ++skip;
                continue;
            }
            if (tag.name == u"orth" && tag.end && skip > 0) {
                --skip;
                continue;
            }
            if (skip)
                continue;
            // An orth without a type becomes a span of class orth, rend="bold" becomes bold, and
            // everything else (pron, other hi, other orth) becomes italic.
            if (tag.name == u"orth" || tag.name == u"pron" || tag.name == u"hi") {
                if (tag.empty)
                    continue;
                if (tag.end) {
                    // An end tag with nothing open is ignored.
                    if (!closers.isEmpty())
                        out += closers.takeLast();
                    continue;
                }
                const QString rend = OsisText::attribute(tag.text, u"rend");
                if (tag.name == u"orth" && type.isEmpty()) {
                    out += QStringLiteral("<span class=\"orth\">");
                    closers << QStringLiteral("</span> ");
                } else if (rend == u"bold") {
                    out += QStringLiteral("<b>");
                    closers << QStringLiteral("</b> ");
                } else {
                    out += QStringLiteral("<i>");
                    closers << QStringLiteral("</i> ");
                }
            } else if (tag.name == u"lb") {
                out += QStringLiteral("<br>");
            } else if (tag.name == u"ref") {
                // Text inside ref collects in refLabel instead of going out.
                if (!tag.end) {
                    inRef = true;
                    refLabel.clear();
                } else {
                    inRef = false;
                    const auto m = refText.match(refLabel.trimmed());
                    if (m.hasMatch()) {
                        const bool hebrew = m.captured(1) == u"H";
                        const int n = m.captured(2).toInt();
                        // mid(7) drops "strong/", because dictionary pages already sit in that
                        // folder: "G2316" links to "G23.htm#G2316".
                        out += QStringLiteral("<a href=\"") + strongPage(hebrew, n).mid(7) + u'#' +
                               strongAnchor(hebrew, n) + QStringLiteral("\">") +
                               strongAnchor(hebrew, n) + QStringLiteral("</a>");
                    } else {
                        // A label that is not a Strong number is written as escaped text.
                        out += OsisText::escape(refLabel);
                    }
                }
            }
            continue;
        }
        qsizetype next = tei.indexOf(u'<', i);
        if (next < 0)
            next = tei.size();
        if (!skip) {
            const QString text = OsisText::decodeEntities(tei.sliced(i, next - i));
            if (inRef)
                refLabel += text;
            else
                out += OsisText::escape(text);
        }
        i = next;
    }
    // Whitespace is collapsed, leading breaks are removed, and two breaks with a blank between
    // them become one.
    QString s = out.simplified();
    while (s.startsWith(QStringLiteral("<br>")))
        s = s.mid(4).trimmed();
    return s.replace(QStringLiteral("<br> <br>"), QStringLiteral("<br>"));
}

// Every page line is encoded to code page 1251 and ends with CRLF.
void line(QByteArray& out, const QString& s) {
    out.append(Cp1251::encode(s)).append("\r\n");
}

// Pages under strong/ pass "../styles/theme1.css"; the companion page at the folder root passes
// "styles/theme1.css".
QByteArray pageHead(const QString& title, const QString& css) {
    QByteArray out;
    for (const QString& s :
         QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"),
                     QString(QStringLiteral("<title>") + title + QStringLiteral("</title>")),
                     QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"") + css +
                         QStringLiteral("\">"),
                     QStringLiteral("</head>"), QStringLiteral("<body>")})
        line(out, s);
    return out;
}

int writeDictionary(sword::SWMgr& mgr, const QString& prefix, const QString& folder, bool hebrew) {
    sword::SWModule* m = moduleOf(
        mgr, prefix, hebrew ? QStringLiteral("StrongsHebrew") : QStringLiteral("StrongsGreek"));
    const QString title = hebrew ? QStringLiteral("hebrew") : QStringLiteral("greek");
    const QString language = hebrew ? QStringLiteral("Еврейский") : QStringLiteral("Греческий");
    // A QMap keyed by group, so pages and the list links come out in ascending order. Entries keep
    // module order within a page.
    QMap<int, QByteArray> pages;
    int count = 0;
    for (m->setPosition(sword::TOP); !m->popError(); m->increment()) {
        bool ok = false;
        // The key must read as a positive integer ("07225" reads as 7225); any other key is
        // skipped.
        const int n = QString::fromUtf8(m->getKeyText()).toInt(&ok);
        if (!ok || n <= 0)
            continue;
        QByteArray& page = pages[n / 100];
        line(page, QStringLiteral("<p><a name=\"") + strongAnchor(hebrew, n) +
                       QStringLiteral("\"></a><span class=\"fr4\">") + strongAnchor(hebrew, n) +
                       QStringLiteral("</span> ") +
                       renderEntry(QString::fromUtf8(m->getRawEntry())) + QStringLiteral("</p>"));
        ++count;
    }
    QString list;
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const int group = it.key();
        QByteArray page = pageHead(title, QStringLiteral("../styles/theme1.css"));
        line(page, QStringLiteral("<p class=\"fr8\">") + language +
                       QStringLiteral(" словарь Стронга, номера %1&ndash;%2</p>")
                           .arg(std::max(1, group * 100))
                           .arg(group * 100 + 99));
        page.append(it.value());
        line(page, QStringLiteral("<p class=\"src\">Strong's Exhaustive Concordance (1890), "
                                  "public domain; SWORD module ") +
                       QString::fromUtf8(m->getName()) + QStringLiteral(".</p>"));
        line(page, QStringLiteral("</body>"));
        line(page, QStringLiteral("</html>"));
        // The file lands in folder/strong, which writeStrongDictionaries creates before this call.
        TextFile::writeBytes(folder + QStringLiteral("/") + strongPage(hebrew, group * 100), page);
        // These links are relative to the folder root, where the companion page is written.
        list += QStringLiteral("<a href=\"") + strongPage(hebrew, group * 100) +
                QStringLiteral("\">%1&ndash;%2</a> ")
                    .arg(std::max(1, group * 100))
                    .arg(group * 100 + 99);
    }
    QByteArray companion = pageHead(title, QStringLiteral("styles/theme1.css"));
    line(companion,
         QStringLiteral("<p class=\"fr8\">") + language + QStringLiteral(" словарь Стронга</p>"));
    line(companion,
         QStringLiteral("<p>Номера Стронга стоят после слов текста. Нажмите на номер, и здесь "
                        "откроется статья словаря: исходное слово ") +
             (hebrew ? QStringLiteral("еврейского") : QStringLiteral("греческого")) +
             QStringLiteral(" текста, его произношение и значение (по-английски).</p>"));
    line(companion, QStringLiteral("<p>") + list.trimmed() + QStringLiteral("</p>"));
    line(companion, QStringLiteral("</body>"));
    line(companion, QStringLiteral("</html>"));
    TextFile::writeBytes(
        folder + (hebrew ? QStringLiteral("/hebrew.htm") : QStringLiteral("/greek.htm")),
        companion);
    // Counts only the entries written, not the pages.
    return count;
}

} // namespace

int writeStrongDictionaries(const QString& prefix, const QString& folder) {
    auto mgr = openManager(prefix);
    // The folder must exist before writeDictionary writes pages into it. Hebrew runs before Greek,
    // so a missing StrongsGreek throws only after the Hebrew pages are written.
    if (!QDir().mkpath(folder + QStringLiteral("/strong")))
        throw IoError(folder, QStringLiteral("cannot create the folder strong"));
    return writeDictionary(*mgr, prefix, folder, true) +
           writeDictionary(*mgr, prefix, folder, false);
}

} // namespace SwordBible
