#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A shelf book held as its lines, and every bookmark and note operation on them. A note is four
// lines: the link <p><a href="#LsK" name="LsK"></a></p>, the book's own line with the noted
// passage, "<p>", and the line holding the note's text in a comment <!--...--> before its
// closing "</p>". The bookmark is the target <a name="Закладка"></a> before the marked passage
// and the link <a href="#Закладка"></a> as the file's second line.
namespace ShelfBook {

inline const QString kBookmarkTarget = QStringLiteral("<a name=\"Закладка\"></a>");
inline const QString kBookmarkLink = QStringLiteral("<a href=\"#Закладка\"></a>");
// A passage is found by this many first characters of the selection.
constexpr int kKeyLength = 30;

// The line holding the note link of the anchor ("#LsK"): the first line that contains
// <a href="#LsK" with the closing quote, so #Ls1 never finds #Ls12; -1 when none does.
qsizetype findNoteLink(const QStringList& lines, const QString& anchor);
// The text between the first "<!--" of the line and the "-->" after it (the rest of the line
// when it is not closed); empty when the line holds no "<!--".
QString commentOf(const QString& line);
// A selection as a note's first text: line breaks become blanks and "-->" becomes "--&gt;", so
// the comment stays on its one line and is closed where it should be.
QString storedText(const QString& text);

enum class Made { Note, NoPassage, HasNote };
// Makes a note on the passage: the first line holding the selection's first 30 characters gets
// the four note lines around it. linkCount: the links of the loaded document, so the note's
// number is linkCount + 1, or the next one whose link the book does not hold yet. The anchor
// of the new note goes to *anchor.
Made makeNote(QStringList& lines, const QString& selection, int linkCount, QString* anchor);
// Writes the editor's lines as the note's text ("line^^" each); false when the note is not
// there (nothing changed).
bool saveNote(QStringList& lines, const QString& anchor, const QStringList& editorLines);
// A note's stored text as editor lines: every "^^" ends a line, text after the last one is not
// shown (a note not saved yet shows none).
QStringList noteLines(const QString& comment);
// Disables the note's link (#LsK becomes #LK) and removes its "<p>" and comment lines; false
// when the note is not there.
bool deleteNote(QStringList& lines, const QString& anchor);
// Puts the bookmark before the passage, removing the old target and adding the link at line 1
// when there is none; false when no line holds the passage (nothing is to be saved).
bool setBookmark(QStringList& lines, const QString& selection);

// The editor's text as lines: a final line break does not start another line, an empty text
// has none.
QStringList editorLines(const QString& text);
// The lines back as the editor's text (the inverse of editorLines).
QString editorText(const QStringList& lines);

// One row of the notes list: "N,text" with N the link's index in the document, and the book's
// path with the anchor.
struct NoteRow {
    QString caption;
    QString path;
    QString anchor;
    friend bool operator==(const NoteRow&, const NoteRow&) = default;
};
// The notes of the book in the order of the document's links (linkHrefs: the address of every
// link of the loaded document). One pass over the lines, whatever the number of links.
QList<NoteRow> noteRows(const QStringList& lines, const QStringList& linkHrefs,
                        const QString& bookPath);

// The export of all notes: heading, a block per comment of the book, the closing lines.
QStringList exportLines(const QStringList& lines, const QString& shelfLabel, const QString& today);
// The export's file name for the label ("  title"); a "/" of the title becomes "_", so the file
// stays on the desktop.
QString exportFileName(const QString& shelfLabel);

// The shelf file name (without ".htm") of a main-table title: a numbering prefix "12. " is
// dropped; empty when the name holds a character a file name cannot hold (/ \ : * ? " < > |
// and NUL).
QString shelfName(const QString& title);
// Copies the library's book (source) to the shelf folder as shelfName(title) + ".htm". A copy
// already there goes to the desktop trash, with its notes; when it cannot, nothing is copied.
// The new copy is written aside ("<name>.htm.new") and moved into place once the old one is
// gone. Returns the shelf file's path, or empty when no copy was made.
QString copyToShelf(const QString& shelfFolder, const QString& title, const QString& source);
// The file names of the shelf's books (*.htm), in the folder's order, after finishing a copy
// stopped once the old one was in the trash and dropping one stopped before that.
QStringList shelfBooks(const QString& shelfFolder);

} // namespace ShelfBook
