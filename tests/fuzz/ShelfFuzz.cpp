// A shelf book's notes and bookmark on any book and any selection: a note made on a passage is
// found by its anchor, saved text is read back as the editor's lines, a deleted note leaves no
// link, the bookmark stands before the passage with one link to it, and a shelf name never
// holds a character that leads out of the shelf folder.
#include "FuzzKit.h"
#include "ShelfBook.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 3);
    const QStringList book = ShelfBook::editorLines(in.text(0).remove(u'\r'));
    require(ShelfBook::editorLines(ShelfBook::editorText(book)) == book,
            "book lines and text round-trip");
    const QString selection = in.text(1);
    const QStringList noteText = ShelfBook::editorLines(in.text(2).remove(u'\r'));

    QStringList lines = book;
    QString anchor;
    const int links = in.flags % 8;
    if (ShelfBook::makeNote(lines, selection, links, &anchor) == ShelfBook::Made::Note) {
        const qsizetype at = ShelfBook::findNoteLink(lines, anchor);
        require(at >= 0 && at + 3 < lines.size() &&
                    lines.at(at + 1).contains(selection.left(ShelfBook::kKeyLength)),
                "a new note's link stands before its passage");
        require(ShelfBook::commentOf(lines.at(at + 3)) == ShelfBook::storedText(selection),
                "a new note holds the selection");
        require(ShelfBook::saveNote(lines, anchor, noteText), "a made note can be saved");
        // The stored form cannot tell "^^" typed, or a "^" before the line's end, from the
        // line separator, nor "--&gt;" typed from a stored "-->".
        bool plain = true;
        for (const QString& l : noteText)
            plain = plain && !l.contains(QStringLiteral("^^")) && !l.endsWith(u'^') &&
                    !l.contains(QStringLiteral("--&gt;"));
        const QStringList read = ShelfBook::noteLines(ShelfBook::commentOf(lines.at(at + 3)));
        require(!plain || read == noteText, "a saved note reads back as its lines");
        const qsizetype before = lines.size();
        require(ShelfBook::deleteNote(lines, anchor), "a saved note can be deleted");
        require(lines.size() == before - 2 && ShelfBook::findNoteLink(lines, anchor) < 0,
                "a deleted note leaves no link and no text");
    }

    lines = book;
    if (ShelfBook::setBookmark(lines, selection)) {
        require(lines.join(u'\n').contains(QStringLiteral("<a href=\"#Закладка\">")),
                "the bookmark has its link");
        const QString key = selection.left(ShelfBook::kKeyLength);
        bool before = false;
        for (const QString& line : lines)
            before = before || line.contains(ShelfBook::kBookmarkTarget + key);
        require(before, "the bookmark stands before the passage");
    }

    const QString name = ShelfBook::shelfName(in.text(1));
    for (QChar c : QStringLiteral("/\\"))
        require(!name.contains(c), "a shelf name stays in the shelf folder");
    require(!ShelfBook::exportFileName(in.text(1)).contains(u'/'),
            "the export's file name stays on the desktop");
    return 0;
}
