/*
 * Edits a shelf book held as a list of HTML lines: notes, the bookmark, the notes list and the
 * export all work on those lines, and the caller writes them back. Every lookup goes through
 * firstLineWith, and findNoteLink ends the href with its quote so that anchors never match by
 * prefix. makeNote lays out the four note lines that saveNote, deleteNote and noteRows later reach
 * by offset from the link line, the comment standing three lines below it. copyToShelf and
 * shelfBooks share the ".new" aside file, so a copy interrupted between its steps is completed or
 * dropped at the next listing.
 */
#include "ShelfBook.h"

#include "Paths.h"
#include "TextFile.h"
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringMatcher>

namespace ShelfBook {

namespace {

const QString kHrefStart = QStringLiteral("<a href=\"");
const QString kNoteHref = QStringLiteral("<a href=\"#Ls");
const QString kOpen = QStringLiteral("<!--");
const QString kClose = QStringLiteral("-->");
const QString kSeparator = QStringLiteral("^^");

// For k = 3 this gives <p><a href="#Ls3" name="Ls3"></a></p>, whose href is what findNoteLink and
// noteRows look for.
QString noteLinkLine(int k) {
    const QString n = QString::number(k);
    return QStringLiteral("<p><a href=\"#Ls") + n + QStringLiteral("\" name=\"Ls") + n +
           QStringLiteral("\"></a></p>");
}

// The first line holding the key. A key with a "#" (links to anchors) is looked for only in
// the few lines that hold one, found by the quick search for a single character.
qsizetype firstLineWith(const QStringList& lines, const QString& key) {
    // Built once for the key and reused on every line.
    const QStringMatcher matcher(key);
    const bool anchor = key.contains(u'#');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (anchor && !line.contains(u'#'))
            continue;
        if (matcher.indexIn(line) >= 0)
            return i;
    }
    return -1;
}

} // namespace

qsizetype findNoteLink(const QStringList& lines, const QString& anchor) {
    if (anchor.isEmpty())
        return -1;
    // The closing quote makes "#Ls1" search for <a href="#Ls1" followed by a quote, so a line
    // linking "#Ls12" does not match; an empty anchor returns -1 without a search.
    return firstLineWith(lines, kHrefStart + anchor + u'"');
}

QString commentOf(const QString& line) {
    const qsizetype open = line.indexOf(kOpen);
    if (open < 0)
        return {};
    const qsizetype from = open + kOpen.size();
    const qsizetype close = line.indexOf(kClose, from);
    // For <p><!--abc^^--></p> this returns "abc^^"; an unclosed comment yields the rest of the
    // line.
    return close < 0 ? line.mid(from) : line.mid(from, close - from);
}

QString storedText(const QString& text) {
    QString out = TextFile::oneLine(text);
    // Done after joining the text onto one line, so a "-->" in the text cannot end the comment
    // early; noteLines turns it back.
    out.replace(kClose, QStringLiteral("--&gt;"));
    return out;
}

Made makeNote(QStringList& lines, const QString& selection, int linkCount, QString* anchor) {
    // The passage is found by its first kKeyLength characters, so a shorter selection is looked
    // for whole and a longer one only by its start.
    const qsizetype i = firstLineWith(lines, selection.left(kKeyLength));
    if (i < 0)
        return Made::NoPassage;
    // A note link on the line just above the passage means a note was already placed there.
    if (i > 0 && lines.at(i - 1).contains(kNoteHref))
        return Made::HasNote;
    // A book edited by hand may hold the link of that number already; the note would then be
    // found at the other link, and saved over the other note's lines.
    int k = linkCount + 1;
    // With linkCount 5 the number tried first is 6; if "#Ls6" is already linked, 7 is tried, and
    // so on.
    while (findNoteLink(lines, QStringLiteral("#Ls") + QString::number(k)) >= 0)
        ++k;
    // The inserts shift the passage: link at i, passage at i+1, "<p>" at i+2, comment at i+3, the
    // layout the other note functions rely on.
    lines.insert(i, noteLinkLine(k));
    lines.insert(i + 2, QStringLiteral("<p>"));
    // The selection starts the note's text with no "^^", so noteLines shows nothing for it until
    // the note is saved.
    lines.insert(i + 3, kOpen + storedText(selection) + kClose + QStringLiteral("</p>"));
    if (anchor)
        *anchor = QStringLiteral("#Ls") + QString::number(k);
    return Made::Note;
}

bool saveNote(QStringList& lines, const QString& anchor, const QStringList& editorLines) {
    const qsizetype a = findNoteLink(lines, anchor);
    // The comment line is expected three lines below the link; a link without it counts as no note
    // and nothing changes.
    if (a < 0 || a + 3 >= lines.size())
        return false;
    QString line = lines.at(a + 3);
    // The line is taken to end with the four characters "</p>"; the old comment is cut from its
    // "<!--" up to them and the new one goes in the same place. For "<p><!--x--></p>", tail is 11,
    // offsets 3 to 10 go, and the line is "<p></p>" before the insert.
    const qsizetype tail = std::max<qsizetype>(0, line.size() - 4);
    const qsizetype open = line.indexOf(kOpen);
    if (open >= 0 && open < tail)
        line.remove(open, tail - open);
    QString comment = kOpen;
    for (const QString& l : editorLines)
        comment += storedText(l) + kSeparator;
    comment += kClose;
    line.insert(std::max<qsizetype>(0, line.size() - 4), comment);
    lines[a + 3] = line;
    return true;
}

QStringList noteLines(const QString& comment) {
    QStringList out = comment.split(kSeparator);
    // split always returns at least one piece, so there is one to drop: "a^^b^^" gives "a" and
    // "b", and a note never saved gives no lines.
    out.removeLast(); // the text after the last separator
    for (QString& l : out)
        l.replace(QStringLiteral("--&gt;"), kClose);
    return out;
}

bool deleteNote(QStringList& lines, const QString& anchor) {
    const qsizetype a = findNoteLink(lines, anchor);
    if (a < 0)
        return false;
    QString link = lines.at(a);
    // The character removed is the "s" at the end of <a href="#Ls, so "#Ls7" becomes "#L7" and no
    // note lookup finds it again.
    link.remove(link.indexOf(kNoteHref) + kNoteHref.size() - 1, 1);
    lines[a] = link;
    // The "<p>" and comment lines go only when the line three below holds a comment; removing a+3
    // before a+2 keeps the second index valid.
    if (a + 3 < lines.size() && lines.at(a + 3).contains(kOpen)) {
        lines.removeAt(a + 3);
        lines.removeAt(a + 2);
    }
    return true;
}

bool setBookmark(QStringList& lines, const QString& selection) {
    const QString linkStart = QStringLiteral("<a href=\"#Закладка\">");
    if (firstLineWith(lines, linkStart) < 0)
        lines.insert(std::min<qsizetype>(1, lines.size()), kBookmarkLink);
    // Every old target is removed first, so the book keeps only the new one.
    for (QString& line : lines) {
        const qsizetype at = line.indexOf(kBookmarkTarget);
        if (at >= 0)
            line.remove(at, kBookmarkTarget.size());
    }
    const QString key = selection.left(kKeyLength);
    bool found = false;
    // Every line holding the key gets a target before its first match outside the bookmark link,
    // not only the first such line.
    for (QString& line : lines) {
        qsizetype at = line.indexOf(key);
        // The passage is text, never the bookmark's own link: a target put into the link would
        // break it.
        const qsizetype link = at < 0 ? -1 : line.indexOf(linkStart);
        if (link >= 0) {
            const qsizetype close = line.indexOf(QLatin1StringView("</a>"), link);
            const qsizetype end = close < 0 ? link + linkStart.size() : close + 4;
            // A match overlapping the link, from its start to just past its "</a>", is looked for
            // again after the link: a key found at 5 in a link spanning 0 to 30 is searched for
            // from 30.
            if (at < end && at + key.size() > link)
                at = line.indexOf(key, end);
        }
        if (at < 0)
            continue;
        line.insert(at, kBookmarkTarget);
        found = true;
    }
    return found;
}

QStringList editorLines(const QString& text) {
    return TextFile::linesOfEditorText(text);
}

QString editorText(const QStringList& lines) {
    return TextFile::editorTextOfLines(lines);
}

QList<NoteRow> noteRows(const QStringList& lines, const QStringList& linkHrefs,
                        const QString& bookPath) {
    // Where each note anchor's link first stands.
    QHash<QString, qsizetype> linkLine;
    const QStringMatcher noteHref(kNoteHref);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (!line.contains(u'#'))
            continue;
        // Every <a href="#Ls on a line is read, and only the first line per anchor is kept, the
        // same line findNoteLink would find.
        for (qsizetype at = noteHref.indexIn(line); at >= 0; at = noteHref.indexIn(line, at + 1)) {
            // from points at the "#" just after <a href=", so the anchor taken is "#LsK" up to the
            // closing quote.
            const qsizetype from = at + kHrefStart.size();
            const qsizetype quote = line.indexOf(u'"', from);
            if (quote < 0)
                break;
            const QString anchor = line.mid(from, quote - from);
            if (!linkLine.contains(anchor))
                linkLine.insert(anchor, i);
        }
    }
    QList<NoteRow> rows;
    // Rows follow the document's link order, N being the index into linkHrefs; links whose anchor
    // has no note link in the lines are skipped.
    for (qsizetype i = 0; i < linkHrefs.size(); ++i) {
        const QString& href = linkHrefs.at(i);
        if (!href.contains(QStringLiteral("#Ls")))
            continue;
        // Everything from the first "#" of the address is the anchor: an address ending
        // "book.htm#Ls4" gives "#Ls4".
        const QString anchor = href.mid(href.indexOf(u'#'));
        const auto found = linkLine.constFind(anchor);
        if (found == linkLine.cend())
            continue;
        const qsizetype a = found.value();
        // The note's text is the comment three lines below its link, empty when the book ends
        // before that line.
        const QString text = a + 3 < lines.size() ? commentOf(lines.at(a + 3)) : QString();
        rows.append({QString::number(i) + u',' + text, bookPath + anchor, anchor});
    }
    return rows;
}

QStringList exportLines(const QStringList& lines, const QString& shelfLabel, const QString& today) {
    QStringList out{QStringLiteral("Заметки по книге:") + shelfLabel};
    for (const QString& line : lines) {
        // Any line holding "<!--" makes a block here, whether or not it belongs to a note link.
        if (!line.contains(kOpen))
            continue;
        const QString t = commentOf(line);
        // Each block is an empty line, the text label, the whole comment, the comment label, then
        // the comment's lines split at "^^".
        out << QString() << QStringLiteral("Текст: ") << t << QStringLiteral("Комментарий: ");
        out << noteLines(t);
    }
    out << QStringLiteral("Dedeved-5") << today;
    return out;
}

QString exportFileName(const QString& shelfLabel) {
    QString name = QStringLiteral("Заметки по книге") + shelfLabel + QStringLiteral(".txt");
    // Only "/" is replaced; the rest of the label goes into the file name as it is.
    name.replace(u'/', u'_');
    return name;
}

QString shelfName(const QString& title) {
    QString name = title;
    // A title whose third character is "." loses its first four characters: "12. Псалтирь" becomes
    // "Псалтирь".
    if (name.size() > 2 && name.at(2) == u'.')
        name.remove(0, 4);
    // The literal ends with a NUL that the loop also visits, so a name holding NUL is refused
    // along with the other listed characters.
    for (QChar c : QStringLiteral("/\\:*?\"<>|\0"))
        if (name.contains(c))
            return {};
    return name;
}

namespace {

// A new copy of a shelf book is written under this name before it replaces the old one.
const QString kAside = QStringLiteral(".new");

QString asideOf(const QString& book) {
    return book + kAside;
}

} // namespace

QString copyToShelf(const QString& shelfFolder, const QString& title, const QString& source) {
    const QString name = shelfName(title);
    // No copy is tried when the title yields no usable name or the source is not a regular file.
    if (name.isEmpty() || !QFileInfo(source).isFile())
        return {};
    const QString target = Paths::childPath(shelfFolder, name + QStringLiteral(".htm"));
    // The copy is made aside first and takes the old one's place once that is in the trash; a
    // copy stopped in between is finished when the shelf is next listed.
    const QString aside = asideOf(target);
    QDir().mkpath(shelfFolder);
    try {
        // Any exception from reading or writing removes the partial aside file and leaves the
        // shelf book as it was.
        TextFile::writeBytes(aside, TextFile::readBytes(source));
    } catch (...) {
        QFile::remove(aside);
        return {};
    }
    // The old copy must reach the trash before the rename; when either step fails the aside file
    // is removed and empty is returned, the old copy staying in place only when trashing failed.
    if ((QFileInfo::exists(target) && !Trash::MoveToTrash(target)) ||
        !QFile::rename(aside, target)) {
        QFile::remove(aside);
        return {};
    }
    return target;
}

QStringList shelfBooks(const QString& shelfFolder) {
    const QDir shelf(shelfFolder);
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    // The pattern "*.htm.new" finds leftover aside files, hidden and system ones included.
    for (const QString& name : shelf.entryList({asideOf(QStringLiteral("*.htm"))}, files)) {
        // chopped drops ".new", so "Псалтирь.htm.new" leads to the book "Псалтирь.htm".
        const QString book = Paths::childPath(shelfFolder, name.chopped(kAside.size()));
        // When no book of that name exists, the old copy already went to the trash, and the aside
        // file is renamed into its place.
        if (QFileInfo::exists(book))
            QFile::remove(Paths::childPath(shelfFolder, name)); // stopped before the old copy left
        else
            QFile::rename(Paths::childPath(shelfFolder, name), book);
    }
    return shelf.entryList({QStringLiteral("*.htm")}, files);
}

} // namespace ShelfBook
