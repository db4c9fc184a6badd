/*
 * Builds a demo library on disk from three commentary modules read through SwordSource. For each
 * module, henry, spurgeon or scofield creates the section folders and turns each book's OSIS
 * entries into HTML blocks with OsisPage. writeBook then cuts large books into numbered parts and
 * writes them through a Writer, which counts pages and returns table rows. build next writes each
 * section's settings file in Windows-1251 title order, its theme and hidden style and image
 * folders, the library-wide styles and the help pages. Last come the favourites and a sample shelf
 * book with notes. Both of these read the rows, so the sections must be filled and sorted first.
 */
#include "DemoLibrary.h"

#include "OsisPage.h"
#include "OsisText.h"
#include "SwordSource.h"

#include "Cp1251.h"
#include "HiddenAttribute.h"
#include "IniFile.h"
#include "IoError.h"
#include "ShelfBook.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// Row title for the preface page, which has no title of its own. Together with kNoAuthor and
// kHelpName it fills that row, so the table row opens the help page rather than the preface file.
const QString kMissingTitleCaption = QStringLiteral("01 Ошибка! Нажмите для получения справки");
const QString kNoAuthor = QStringLiteral("Нет информации");
// Relative to the library root with a backslash, the same form as every Row.path.
const QString kHelpName = QStringLiteral("help\\HelpName.htm");

const QString kHenry = QStringLiteral("Мэтью Генри");
const QString kSpurgeon = QStringLiteral("Чарльз Сперджен");
const QString kScofield = QStringLiteral("Сайрус Скофилд");

// Catalog names are the first folder level under the root; sectionDir and rowPath join them with a
// section's folder.
const QString kCatComments = QStringLiteral("01,Комментарии");
const QString kCatPsalms = QStringLiteral("02,Псалмы");
const QString kCatNotes = QStringLiteral("03,Справочные заметки");

// A book page grows past this size only when a single division is larger; bigger books are cut
// into parts at page markers.
constexpr qsizetype kPartLimit = 350 * 1024;

// Maps an OSIS book abbreviation to its Russian name; the entry's index in kBooks gives the book
// number.
struct BibleBook {
    const char* osis;
    const char* name; // Russian name
};

// The 66 books in canonical order; the number in a title is the position here plus one.
const BibleBook kBooks[] = {
    {"Gen", "Бытие"},
    {"Exod", "Исход"},
    {"Lev", "Левит"},
    {"Num", "Числа"},
    {"Deut", "Второзаконие"},
    {"Josh", "Книга Иисуса Навина"},
    {"Judg", "Книга Судей"},
    {"Ruth", "Книга Руфи"},
    {"1Sam", "1-я книга Царств"},
    {"2Sam", "2-я книга Царств"},
    {"1Kgs", "3-я книга Царств"},
    {"2Kgs", "4-я книга Царств"},
    {"1Chr", "1-я книга Паралипоменон"},
    {"2Chr", "2-я книга Паралипоменон"},
    {"Ezra", "Книга Ездры"},
    {"Neh", "Книга Неемии"},
    {"Esth", "Книга Есфири"},
    {"Job", "Книга Иова"},
    {"Ps", "Псалтирь"},
    {"Prov", "Притчи Соломона"},
    {"Eccl", "Екклесиаст"},
    {"Song", "Песнь песней Соломона"},
    {"Isa", "Книга пророка Исаии"},
    {"Jer", "Книга пророка Иеремии"},
    {"Lam", "Плач Иеремии"},
    {"Ezek", "Книга пророка Иезекииля"},
    {"Dan", "Книга пророка Даниила"},
    {"Hos", "Книга пророка Осии"},
    {"Joel", "Книга пророка Иоиля"},
    {"Amos", "Книга пророка Амоса"},
    {"Obad", "Книга пророка Авдия"},
    {"Jonah", "Книга пророка Ионы"},
    {"Mic", "Книга пророка Михея"},
    {"Nah", "Книга пророка Наума"},
    {"Hab", "Книга пророка Аввакума"},
    {"Zeph", "Книга пророка Софонии"},
    {"Hag", "Книга пророка Аггея"},
    {"Zech", "Книга пророка Захарии"},
    {"Mal", "Книга пророка Малахии"},
    {"Matt", "Евангелие от Матфея"},
    {"Mark", "Евангелие от Марка"},
    {"Luke", "Евангелие от Луки"},
    {"John", "Евангелие от Иоанна"},
    {"Acts", "Деяния апостолов"},
    {"Rom", "Послание к Римлянам"},
    {"1Cor", "1-е послание к Коринфянам"},
    {"2Cor", "2-е послание к Коринфянам"},
    {"Gal", "Послание к Галатам"},
    {"Eph", "Послание к Ефесянам"},
    {"Phil", "Послание к Филиппийцам"},
    {"Col", "Послание к Колоссянам"},
    {"1Thess", "1-е послание к Фессалоникийцам"},
    {"2Thess", "2-е послание к Фессалоникийцам"},
    {"1Tim", "1-е послание к Тимофею"},
    {"2Tim", "2-е послание к Тимофею"},
    {"Titus", "Послание к Титу"},
    {"Phlm", "Послание к Филимону"},
    {"Heb", "Послание к Евреям"},
    {"Jas", "Послание Иакова"},
    {"1Pet", "1-е послание Петра"},
    {"2Pet", "2-е послание Петра"},
    {"1John", "1-е послание Иоанна"},
    {"2John", "2-е послание Иоанна"},
    {"3John", "3-е послание Иоанна"},
    {"Jude", "Послание Иуды"},
    {"Rev", "Откровение Иоанна Богослова"},
};

// Position 1..66 of a book, 0 when unknown.
int bookNumber(const QString& osis) {
    // Linear, case-sensitive search, so "gen" is not found and returns 0; callers then skip the
    // book.
    for (int i = 0; i < int(std::size(kBooks)); ++i) {
        if (osis == QLatin1String(kBooks[i].osis))
            return i + 1;
    }
    return 0;
}

// Expects 1..66, which bookNumber gives for known books; every caller skips 0 before calling.
QString bookName(int number) {
    return QString::fromUtf8(kBooks[number - 1].name);
}

// Short name for verse headings ("Бытие 1:2"): the last word of the long name for the
// prophets' books, the name itself otherwise.
QString shortBookName(int number) {
    const QString name = bookName(number);
    const QString prophet = QStringLiteral("Книга пророка ");
    // "Книга пророка Исаии" gives "Исаии"; "Книга Иова" has no prophet prefix and is returned
    // whole.
    if (name.startsWith(prophet))
        return name.mid(prophet.size());
    return name;
}

QString twoDigits(int n) {
    // Zero-pads to two digits, so 1 becomes "01" and 43 stays "43". Titles such as "01 Бытие" and
    // "43 Евангелие от Иоанна" then stay in canonical order under the byte sort of sortRows.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// One row of a section's table.
struct Row {
    QString title;
    QString author;
    QString path; // relative to the library root, backslashes
};

// Table writes titles, authors and paths. None leaves the section with no settings file.
// AttachedPage writes the table plus the URL of the section's page.
enum class SettingsKind { Table, None, AttachedPage };

struct Section {
    QString catalog;
    QString folder;
    SettingsKind kind = SettingsKind::Table;
    QString url; // AttachedPage: the page shown for the section
    QList<Row> rows;
};

// Input to Writer::writePage. The title goes into the head only when non-empty; intro and then
// blocks follow the heading in order.
struct Page {
    QString author;
    QString title; // empty: no title element
    QString heading;
    QStringList intro; // paragraphs after the heading, already HTML
    QList<QStringList> blocks;
};

// Joins section paths, creates folders and writes pages under root_. books_ counts every page
// written, and build reports it as the number of books.
class Writer {
public:
    explicit Writer(QString root) : root_(std::move(root)) {}

    QString sectionDir(const Section& s) const {
        // Filesystem path with forward slashes. rowPath gives the same location relative to the
        // root with backslashes, as stored in rows.
        return root_ + u'/' + s.catalog + u'/' + s.folder;
    }
    static QString rowPath(const Section& s, const QString& file) {
        return s.catalog + u'\\' + s.folder + u'\\' + file;
    }

    void ensureDir(const QString& dir) const {
        // QDir::mkpath also succeeds when the folder already exists, so calling this again for a
        // section does no harm.
        if (!QDir().mkpath(dir))
            throw IoError(dir, QStringLiteral("cannot create the folder"));
    }

    void writePage(const Section& s, const QString& file, const Page& p) {
        QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head>"),
                          QString(u"<!--" + p.author + u"-->")};
        if (!p.title.isEmpty())
            lines.append(QString(u"<title>" + p.title + u"</title>"));
        lines.append(QStringLiteral(
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/theme.css\">"));
        lines.append(QStringLiteral("</head>"));
        lines.append(QStringLiteral("<body lang=\"RU\">"));
        lines.append(QStringLiteral("<a name=\"001\"></a>"));
        // Only the heading is escaped here; intro and blocks are inserted as ready HTML lines.
        lines.append(QString(u"<p class=\"msotitle\">" + OsisText::escape(p.heading) + u"</p>"));
        lines.append(p.intro);
        for (const QStringList& b : p.blocks)
            lines.append(b);
        lines.append(QStringLiteral("</body>"));
        lines.append(QStringLiteral("</html>"));
        // Each page is written in one call with all its lines, to sectionDir plus the file name.
        TextFile::writeLines(sectionDir(s) + u'/' + file, lines);
        // Counted per file: parts, the psalm preface and the contents page each add one. The total
        // is therefore not a count of Bible books.
        ++books_;
    }

    int books() const { return books_; }
    const QString& root() const { return root_; }

private:
    QString root_;
    int books_ = 0;
};

// Groups blocks into parts of at most kPartLimit characters (a larger block makes a part alone).
QList<QList<QStringList>> splitParts(const QList<QStringList>& blocks) {
    // Starts with one empty part, so an empty blocks list still yields one (empty) part and
    // writeBook writes one page.
    QList<QList<QStringList>> parts{{}};
    qsizetype size = 0;
    for (const QStringList& b : blocks) {
        qsizetype bs = 0;
        for (const QString& line : b)
            bs += line.size() + 2;
        // Requiring size > 0 keeps an oversized block in the current empty part instead of opening
        // an extra empty one. With the 358400 limit: a part at 300000 plus a 100000 block
        // overflows, so a new part begins. A 500000 block alone then fills that part, and the next
        // block starts another part because size is above 0.
        if (size > 0 && size + bs > kPartLimit) {
            parts.append(QList<QStringList>());
            size = 0;
        }
        parts.last().append(b);
        size += bs;
    }
    return parts;
}

// Byte order of Windows-1251, the order in which the program keeps a section's table.
void sortRows(QList<Row>& rows) {
    // Compares the byte arrays from Cp1251::encode. The stable sort keeps rows with equal encoded
    // titles in their insertion order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return Cp1251::encode(a.title) < Cp1251::encode(b.title);
    });
}

QString fileBase(const QString& osis) {
    // File stem from the OSIS name, e.g. "1Sam" gives "1sam" and the page "1sam.htm".
    return osis.toLower();
}

// Writes one book, cut into parts when it is large; returns its rows.
QList<Row> writeBook(Writer& w, const Section& s, const QString& fileStem, const QString& title,
                     const QString& heading, const QString& author, const QStringList& intro,
                     const QList<QStringList>& blocks) {
    // One part writes fileStem.htm with the given title. Several parts write fileStem-1.htm,
    // fileStem-2.htm and so on. For Genesis in three parts, the second page is gen-2.htm titled
    // "01 Бытие, часть 2", and its intro starts with "Часть 2 из 3".
    const QList<QList<QStringList>> parts = splitParts(blocks);
    QList<Row> rows;
    for (int i = 0; i < parts.size(); ++i) {
        Page p;
        p.author = author;
        p.intro = intro;
        p.blocks = parts[i];
        QString file = fileStem + QStringLiteral(".htm");
        p.title = title;
        p.heading = heading;
        if (parts.size() > 1) {
            const QString n = QString::number(i + 1);
            file = fileStem + u'-' + n + QStringLiteral(".htm");
            p.title = title + QStringLiteral(", часть ") + n;
            p.intro.prepend(QString(u"<p class=\"fr8\">Часть " + n + QStringLiteral(" из ") +
                                    QString::number(parts.size()) + u"</p>"));
        }
        w.writePage(s, file, p);
        // The row takes the page's title, so the part suffix shows in the table; the path comes
        // from rowPath in backslash form.
        rows.append({p.title, author, Writer::rowPath(s, file)});
    }
    return rows;
}

QString describe(const SwordSource& src, const QString& module) {
    // The module's description, escaped, becomes one fr8 paragraph used as the intro of every page
    // of that module.
    return QString(u"<p class=\"fr8\">" + OsisText::escape(src.description(module)) + u"</p>");
}

// Matthew Henry's Concise Commentary: one book of the Bible a book, in three sections.
QList<Section> henry(const SwordSource& src, Writer& w) {
    // Three sections split by book number, all under the commentaries catalog.
    QList<Section> sections{
        {kCatComments, QStringLiteral("01,Бытие - Есфирь"), SettingsKind::Table, {}, {}},
        {kCatComments, QStringLiteral("02,Иов - Малахия"), SettingsKind::Table, {}, {}},
        {kCatComments, QStringLiteral("03,Матфей - Откровение"), SettingsKind::Table, {}, {}},
    };
    for (Section& s : sections)
        w.ensureDir(w.sectionDir(s));
    const QStringList intro{describe(src, QStringLiteral("MHCC"))};
    for (const SwordSource::Book& book : src.books(QStringLiteral("MHCC"))) {
        const int n = bookNumber(book.osisName);
        // A book whose OSIS name is not in kBooks is skipped and writes nothing.
        if (n == 0)
            continue;
        // Numbers 1–17 go to the first section, 18–39 to the second and 40–66 to the third; Psalms
        // (19) lands in the second.
        Section& s = sections[n <= 17 ? 0 : n <= 39 ? 1 : 2];
        OsisPage page;
        // Counts page markers emitted so far. The first entry of chapter 3 with chapter at 0 adds
        // three markers. Entries of chapter 0 get no marker before them.
        int chapter = 0;
        for (const SwordSource::Entry& e : book.entries) {
            // One page marker a chapter, so a line's page number is its chapter.
            for (; chapter < e.chapter; ++chapter)
                page.breakPage();
            page.addOsis(e.osis);
        }
        // Row title "NN Name", e.g. "01 Бытие"; the page heading is the long name without the
        // number.
        s.rows += writeBook(w, s, fileBase(book.osisName), twoDigits(n) + u' ' + bookName(n),
                            bookName(n), kHenry, intro, page.finish());
    }
    return sections;
}

// Spurgeon's Treasury of David: one psalm a book, fifty psalms a section, with the preface
// (a page without title) in the first section and a contents page attached to the third.
QList<Section> spurgeon(const SwordSource& src, Writer& w) {
    // Psalms sections of fifty each; only the third shows an attached page instead of its table.
    QList<Section> sections{
        {kCatPsalms, QStringLiteral("01,Псалмы 1-50"), SettingsKind::Table, {}, {}},
        {kCatPsalms, QStringLiteral("02,Псалмы 51-100"), SettingsKind::Table, {}, {}},
        {kCatPsalms, QStringLiteral("03,Псалмы 101-150"), SettingsKind::AttachedPage, {}, {}},
    };
    for (Section& s : sections)
        w.ensureDir(w.sectionDir(s));
    const QStringList intro{describe(src, QStringLiteral("TDavid"))};
    // Kept in a local list so that the entry pointers collected in byPsalm stay valid for the
    // whole loop.
    const QList<SwordSource::Book> books = src.books(QStringLiteral("TDavid"));
    for (const SwordSource::Book& book : books) {
        // Only the Psalms book of the module is used; any other book is ignored.
        if (book.osisName != u"Ps")
            continue;
        // Groups entries by chapter, keeping module order within each psalm; chapter 0 holds the
        // preface.
        QHash<int, QList<const SwordSource::Entry*>> byPsalm;
        for (const SwordSource::Entry& e : book.entries)
            byPsalm[e.chapter].append(&e);

        // The preface stands before the first psalm; it is left without a title on purpose, so
        // the table shows how the program lists such a book.
        if (byPsalm.contains(0)) {
            OsisPage page;
            for (const SwordSource::Entry* e : byPsalm.value(0))
                page.addOsis(e->osis);
            Page p;
            p.author = kSpurgeon;
            p.heading = QStringLiteral("Предисловие");
            p.intro = intro;
            p.blocks = page.finish();
            // Written directly rather than through writeBook, so the preface is never cut into
            // parts.
            w.writePage(sections[0], QStringLiteral("preface.htm"), p);
            // The row's path is the help page, so preface.htm itself is not listed in the table.
            sections[0].rows.append({kMissingTitleCaption, kNoAuthor, kHelpName});
        }
        // Psalms missing from the module are skipped, and chapters above 150 are never written.
        for (int psalm = 1; psalm <= 150; ++psalm) {
            if (!byPsalm.contains(psalm))
                continue;
            OsisPage page;
            // Every non-blank title in a psalm starts a new page marker before its heading.
            page.setBreakBeforeTitles(true);
            for (const SwordSource::Entry* e : byPsalm.value(psalm))
                page.addOsis(e->osis);
            // (psalm - 1) / 50 puts 50 in section 0, 51 in section 1 and 150 in section 2.
            Section& s = sections[(psalm - 1) / 50];
            // Three digits, e.g. 23 gives "023". This yields the file ps023.htm and the title
            // "Псалом 023", which sorts numerically by bytes, while the heading reads "Псалом 23".
            const QString num = QStringLiteral("%1").arg(psalm, 3, 10, QLatin1Char('0'));
            s.rows += writeBook(w, s, QStringLiteral("ps") + num, QStringLiteral("Псалом ") + num,
                                QStringLiteral("Псалом ") + QString::number(psalm), kSpurgeon,
                                intro, page.finish());
        }
    }

    // The contents page of the third section, shown instead of its table.
    Section& third = sections[2];
    // A sorted copy, so the links follow the order writeSettings later gives the table. third.rows
    // is sorted there.
    QList<Row> listed = third.rows;
    sortRows(listed);
    Page index;
    index.author = kSpurgeon;
    index.title = QStringLiteral("Псалмы 101-150: оглавление");
    index.heading = QStringLiteral("Сокровищница Давида. Псалмы 101-150");
    index.intro = intro;
    QStringList links;
    for (const Row& r : std::as_const(listed)) {
        // The file name after the last backslash. The link stays relative because index.htm is
        // written in the same folder; each part of a split psalm gets its own link.
        const QString file = r.path.mid(r.path.lastIndexOf(u'\\') + 1);
        links.append(QString(u"<p><a href=\"" + file + u"\">" + r.title + u"</a></p>"));
    }
    // All links form one block, written without writeBook, so the contents page is never split.
    index.blocks = {links};
    w.writePage(third, QStringLiteral("index.htm"), index);
    // Appended after the copy was taken, so the contents page lists no link to itself but does
    // appear in the section's table.
    third.rows.append(
        {index.title, kSpurgeon, Writer::rowPath(third, QStringLiteral("index.htm"))});
    // Read by writeSettings as the URL key, because this section's kind is AttachedPage.
    third.url = Writer::rowPath(third, QStringLiteral("index.htm"));
    return sections;
}

// Scofield's reference notes: one book of the Bible a book, the Old and the New Testament; the
// New Testament section has no settings file, so the program scans it on the first visit.
QList<Section> scofield(const SwordSource& src, Writer& w) {
    // Two sections by testament. The second section's kind is None, so writeSettings removes its
    // settings file and writes none.
    QList<Section> sections{
        {kCatNotes, QStringLiteral("01,Ветхий Завет"), SettingsKind::Table, {}, {}},
        {kCatNotes, QStringLiteral("02,Новый Завет"), SettingsKind::None, {}, {}},
    };
    for (Section& s : sections)
        w.ensureDir(w.sectionDir(s));
    const QStringList intro{describe(src, QStringLiteral("Scofield"))};
    for (const SwordSource::Book& book : src.books(QStringLiteral("Scofield"))) {
        const int n = bookNumber(book.osisName);
        if (n == 0)
            continue;
        // Numbers 1–39 go to the first section and 40–66 to the second.
        Section& s = sections[n <= 39 ? 0 : 1];
        OsisPage page;
        int chapter = 0;
        for (const SwordSource::Entry& e : book.entries) {
            for (; chapter < e.chapter; ++chapter)
                page.breakPage();
            // Verse 0 entries are added without a verse heading.
            if (e.verse == 0) {
                page.addOsis(e.osis);
                continue;
            }
            // The verse heading goes before the note's first keyword; an introduction that the
            // module stores with the first verse of a book stays in front of it (or stands alone
            // when the verse has no note).
            const QString reference = shortBookName(n) + u' ' + QString::number(e.chapter) + u':' +
                                      QString::number(e.verse);
            const qsizetype keyword = e.osis.indexOf(QStringLiteral("<hi type=\"bold\">"));
            const qsizetype title = e.osis.indexOf(QStringLiteral("<title"));
            // Example: "<title>…</title>…<hi type=\"bold\">Слово</hi>…" has its title before the
            // bold keyword. It becomes the introduction, then the heading "Бытие 1:1", then the
            // note. With no title, or with the bold text first, the heading comes before the whole
            // entry.
            if (title >= 0 && keyword < 0) {
                page.addOsis(e.osis); // an introduction only, no note on the verse
            } else if (title >= 0 && keyword > title) {
                page.addOsis(e.osis.left(keyword));
                page.heading(QStringLiteral("fr4"), reference);
                page.addOsis(e.osis.mid(keyword));
            } else {
                page.heading(QStringLiteral("fr4"), reference);
                page.addOsis(e.osis);
            }
        }
        // Title like "45 Послание к Римлянам: примечания"; writeFavourites looks for that exact
        // form.
        s.rows += writeBook(w, s, fileBase(book.osisName),
                            twoDigits(n) + u' ' + bookName(n) + QStringLiteral(": примечания"),
                            bookName(n), kScofield, intro, page.finish());
    }
    return sections;
}

// The section's settings file: titles, then authors, then paths, in the table's order.
void writeSettings(const Writer& w, Section& s) {
    // Sorts in place, so the rows stay in table order for writeFavourites and writeShelfAndNotes,
    // which run after this.
    sortRows(s.rows);
    // The settings file is named after the section folder and sits inside it, e.g. "01,Ветхий
    // Завет.ini".
    const QString path = w.sectionDir(s) + u'/' + s.folder + QStringLiteral(".ini");
    // Removed before the kind check, so a None section ends with no settings file at all.
    QFile::remove(path);
    if (s.kind == SettingsKind::None)
        return;
    IniFile ini(path);
    const QString lp = QStringLiteral("Lp");
    // Three parallel key series in group Lp share one index: row 0 gives L0, P0 and Ld0.
    for (int i = 0; i < s.rows.size(); ++i)
        ini.writeString(lp, u'L' + QString::number(i), s.rows[i].title);
    for (int i = 0; i < s.rows.size(); ++i)
        ini.writeString(lp, u'P' + QString::number(i), s.rows[i].author);
    for (int i = 0; i < s.rows.size(); ++i)
        ini.writeString(lp, QStringLiteral("Ld") + QString::number(i), s.rows[i].path);
    if (s.kind == SettingsKind::AttachedPage)
        ini.writeString(lp, QStringLiteral("URL"), s.url);
    ini.save();
}

QString resourceText(const QString& name) {
    // Read from the Qt resources under ":/help/"; a missing file throws IoError.
    QFile f(u":/help/" + name);
    if (!f.open(QIODevice::ReadOnly))
        throw IoError(f.fileName(), QStringLiteral("missing from the tool's resources"));
    return QString::fromUtf8(f.readAll()); // the help pages are kept as UTF-8 in the sources
}

const char* const kHelpFiles[] = {"Manager.htm", "shelf.htm",       "ZodaduRedu.htm",
                                  "HelpExe.htm", "HelpLibrary.htm", "HelpName.htm",
                                  "Bible.htm",   "Editing.htm",     "Notes.txt"};

void writeHelp(const QString& root) {
    const QString dir = root + QStringLiteral("/help");
    if (!QDir().mkpath(dir))
        throw IoError(dir, QStringLiteral("cannot create the folder"));
    // Copies every listed help file into root/help under the same name.
    for (const char* name : kHelpFiles) {
        QString text = resourceText(QString::fromLatin1(name));
        // CRLF becomes LF before splitting, so no line keeps a trailing '\r'.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split(u'\n');
        // A final newline leaves an empty last piece; dropping it keeps that newline from becoming
        // an extra empty line.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        TextFile::writeLines(dir + u'/' + QString::fromLatin1(name), lines);
    }
}

// The reading theme of every section, and the library's own copy used by search result pages.
const char* const kThemeCss =
    R"(body { background-color: #FBF7EE; color: #2E2A24; margin: 18px 40px; }
p { font-family: Georgia, "Times New Roman", serif; font-size: 13pt; line-height: 150%; text-align: justify; text-indent: 1.5em; margin-top: 0; margin-bottom: 6px; }
a { color: #7A4A16; }
a:hover { color: #B0531B; }
.msotitle, .MsoTitle { font-family: Tahoma, Arial, sans-serif; font-size: 26pt; color: #5B3D1C; text-align: left; text-indent: 0; line-height: 130%; margin-top: 10px; margin-bottom: 4px; }
.msoautor, .MsoAutor { font-family: Tahoma, Arial, sans-serif; font-size: 14pt; font-style: italic; color: #7D6A52; text-indent: 0; }
.fr1 { font-family: Tahoma, Arial, sans-serif; font-size: 20pt; color: #5B3D1C; text-indent: 0; text-align: left; }
.fr2 { font-family: Tahoma, Arial, sans-serif; font-size: 17pt; color: #FFFFFF; background-color: #8A6A43; text-indent: 0; text-align: left; line-height: 140%; padding: 2px 10px; margin-top: 18px; margin-bottom: 8px; }
.fr4 { font-family: Tahoma, Arial, sans-serif; font-size: 14pt; font-weight: bold; color: #6B4A24; text-indent: 0; text-align: left; margin-top: 12px; margin-bottom: 6px; }
.fr8 { font-family: Tahoma, Arial, sans-serif; font-size: 11pt; color: #6F655A; text-indent: 0; text-align: left; margin-top: 4px; margin-bottom: 4px; }
h1, h2, h3 { font-family: Tahoma, Arial, sans-serif; color: #5B3D1C; }
)";

// Second theme, written only into the library's own styles folder by build.
const char* const kTheme1Css =
    R"(body { background-color: #F4EFE3; color: #2E2A24; margin: 10px 24px; }
p { font-family: Georgia, "Times New Roman", serif; font-size: 12pt; line-height: 140%; text-align: left; text-indent: 0; margin-top: 0; margin-bottom: 4px; }
a { color: #7A4A16; font-family: Tahoma, Arial, sans-serif; font-size: 11pt; }
a:hover { color: #B0531B; }
.fr2 { font-family: Tahoma, Arial, sans-serif; font-size: 15pt; color: #FFFFFF; background-color: #8A6A43; padding: 2px 8px; }
.fr4 { font-family: Tahoma, Arial, sans-serif; font-size: 12pt; font-weight: bold; color: #6B4A24; }
.fr8 { font-family: Tahoma, Arial, sans-serif; font-size: 11pt; color: #6F655A; }
.msotitle { font-family: Tahoma, Arial, sans-serif; font-size: 20pt; color: #5B3D1C; }
)";

// Creates the folder if needed and writes the embedded CSS as lines, minus the empty piece after
// the final newline.
void writeCss(const QString& dir, const char* name, const char* css) {
    if (!QDir().mkpath(dir))
        throw IoError(dir, QStringLiteral("cannot create the folder"));
    QStringList lines = QString::fromUtf8(css).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TextFile::writeLines(dir + u'/' + QString::fromLatin1(name), lines);
}

// Five favourites, so that the start page shows something at the first start; written only when
// the library has no favourites files yet, so a user's own list survives a rebuild.
void writeFavourites(const QString& root, const QList<Section>& sections) {
    const QString system = root + QStringLiteral("/system");
    if (!QDir().mkpath(system))
        throw IoError(system, QStringLiteral("cannot create the folder"));
    // Only the presence of Best1.txt decides; Best2 and Best3 are not checked.
    if (QFileInfo::exists(system + QStringLiteral("/Best1.txt")))
        return;
    // These must match row titles exactly as built: two from henry, two psalm titles and one note
    // title from scofield.
    const QStringList wanted{QStringLiteral("01 Бытие"), QStringLiteral("43 Евангелие от Иоанна"),
                             QStringLiteral("Псалом 023"), QStringLiteral("Псалом 091"),
                             QStringLiteral("45 Послание к Римлянам: примечания")};
    QStringList titles, authors, paths;
    for (const QString& t : wanted) {
        for (const Section& s : sections) {
            for (const Row& r : s.rows) {
                // The first row with each wanted title wins; a title found nowhere is skipped, so
                // the files can hold fewer than five lines.
                if (r.title == t && titles.size() < wanted.size() && !titles.contains(t)) {
                    titles.append(r.title);
                    authors.append(r.author);
                    paths.append(r.path);
                }
            }
        }
    }
    // The three files are parallel line by line and are written even when no title was found.
    TextFile::writeLines(system + QStringLiteral("/Best1.txt"), titles);
    TextFile::writeLines(system + QStringLiteral("/Best2.txt"), authors);
    TextFile::writeLines(system + QStringLiteral("/Best3.txt"), paths);
}

// A passage of a line that a selection in the view reports as it is in the file: 40 characters
// of plain text (no markup, no character reference) from the line's text.
QString plainPassage(const QString& line) {
    if (!line.startsWith(QStringLiteral("<p")))
        return {};
    // indexOf gives -1 when there is no '>', so from becomes 0 and the line is rejected.
    const qsizetype from = line.indexOf(u'>') + 1;
    if (from <= 0)
        return {};
    const QString text = line.mid(from, 40);
    // A passage needs a full 40 characters after the opening tag, with no markup or entity inside
    // and no leading space. "<p>Блажен муж…" qualifies only if the first 40 characters after "<p>"
    // are plain text.
    if (text.size() < 40 || text.contains(u'<') || text.contains(u'&') || text.startsWith(u' '))
        return {};
    return text;
}

// One shelf book with two notes and the bookmark, and a first note, so that the shelf and the
// notes panel show what they do; written only when there are no shelf books and no notes yet.
void writeShelfAndNotes(const QString& root, const QList<Section>& sections) {
    const QString shelf = root + QStringLiteral("/shelf");
    // Runs only when ShelfBook::shelfBooks finds no book in the shelf folder.
    if (ShelfBook::shelfBooks(shelf).isEmpty()) {
        // The first row titled "Псалом 023" across the sections, in section order.
        const Row* book = nullptr;
        for (const Section& s : sections)
            for (const Row& r : s.rows)
                if (!book && r.title == QStringLiteral("Псалом 023"))
                    book = &r;
        if (book) {
            QString source = book->path;
            // Row paths use backslashes; they become slashes to form a filesystem path under the
            // root.
            source.replace(u'\\', u'/');
            const QString file = ShelfBook::copyToShelf(shelf, book->title, root + u'/' + source);
            HiddenAttribute::setHidden(shelf);
            // Reads the shelf copy returned by copyToShelf, not the source page.
            QStringList lines = TextFile::readLines(file);
            QStringList passages;
            for (const QString& line : lines) {
                const QString p = plainPassage(line);
                if (!p.isEmpty())
                    passages << p;
            }
            // Needs three passages: the middle one for the bookmark, the first and the last for
            // the notes. With five passages, the bookmark goes at index 2.
            if (passages.size() >= 3) {
                // The lambda counts links in lines at each call, so each makeNote sees the count
                // after the bookmark and any earlier note.
                const auto links = [&] {
                    int n = 0;
                    for (const QString& l : lines)
                        n += int(l.count(QStringLiteral("<a href="), Qt::CaseInsensitive));
                    return n;
                };
                ShelfBook::setBookmark(lines, passages.at(passages.size() / 2));
                // The first note has three strings with an empty middle one; the second note has
                // one string.
                const QStringList texts[] = {
                    {QStringLiteral("Господь — Пастырь: Он ведёт, и ни в чём не будет нужды."),
                     QString(), QStringLiteral("Перечитать вечером.")},
                    {QStringLiteral("Долина смертной тени: Он со мной и там.")}};
                const QString at[] = {passages.first(), passages.last()};
                for (int i = 0; i < 2; ++i) {
                    QString anchor;
                    // saveNote runs only when makeNote reports Made::Note, using the anchor it
                    // returned through the pointer.
                    if (ShelfBook::makeNote(lines, at[i], links(), &anchor) ==
                        ShelfBook::Made::Note)
                        ShelfBook::saveNote(lines, anchor, texts[i]);
                }
                // The copy is rewritten only when there were enough passages; otherwise it stays
                // as copied.
                TextFile::writeLines(file, lines);
            }
        }
    }
    const QString notes = root + QStringLiteral("/notes");
    // The notes folder, its two subfolders and one note are created only when the folder does not
    // exist yet.
    if (!QFileInfo::exists(notes)) {
        QDir().mkpath(notes + QStringLiteral("/Заметки"));
        QDir().mkpath(notes + QStringLiteral("/Дневник"));
        HiddenAttribute::setHidden(notes);
        TextFile::writeLines(notes + QStringLiteral("/Заметки/Как читать Псалтирь.txt"),
                             {QStringLiteral("Читать по кафизме в день."),
                              QStringLiteral("Отмечать на полке места, к которым вернуться.")});
    }
}

} // namespace

QStringList DemoLibrary::requiredModules() {
    // The same module names that henry, spurgeon and scofield pass to SwordSource.
    return {QStringLiteral("MHCC"), QStringLiteral("TDavid"), QStringLiteral("Scofield")};
}

DemoLibrary::Summary DemoLibrary::build(const SwordSource& source, const QString& root) {
    Writer w(root);
    // Sections come in fixed order: three from henry, three from spurgeon, two from scofield.
    QList<Section> sections = henry(source, w);
    sections += spurgeon(source, w);
    sections += scofield(source, w);

    QStringList catalogs;
    for (Section& s : sections) {
        // Must run before writeFavourites and writeShelfAndNotes, since it sorts each section's
        // rows.
        writeSettings(w, s);
        const QString dir = w.sectionDir(s);
        writeCss(dir + QStringLiteral("/styles"), "theme.css", kThemeCss);
        w.ensureDir(dir + QStringLiteral("/images"));
        // Theme folders are hidden in a section, so the section tree shows only sections.
        HiddenAttribute::setHidden(dir + QStringLiteral("/styles"));
        HiddenAttribute::setHidden(dir + QStringLiteral("/images"));
        // Distinct catalog names in first-seen order; the three section groups give three
        // catalogs.
        if (!catalogs.contains(s.catalog))
            catalogs.append(s.catalog);
    }
    writeCss(root + QStringLiteral("/styles"), "theme.css", kThemeCss);
    writeCss(root + QStringLiteral("/styles"), "theme1.css", kTheme1Css);
    writeHelp(root);
    writeFavourites(root, sections);
    writeShelfAndNotes(root, sections);
    // Catalog and section counts come from the lists; the book count is Writer's page count.
    return {int(catalogs.size()), int(sections.size()), w.books()};
}
