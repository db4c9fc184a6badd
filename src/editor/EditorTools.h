#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The editor's text tools, working on the editor's text as a list of lines.

// Deletes every occurrence of the pattern in the line (case-insensitive, Cyrillic included),
// searching on where the deleted text stood.
void RemoveAllOccurrences(QString& line, QStringView pattern);

// Replaces each stretch from an opening text (case-insensitive) through the next closing text
// after it (exact) by the replacement, searching on after the replacement. An opening without
// a closing after it on the line ends the work: the rest of the line stays as it is.
void ReplaceOpenings(QString& line, QStringView opening, QStringView closing,
                     QStringView replacement);

// The options of the Word clean-up (the check boxes under "Удалить:"), with their initial
// states.
struct WordCleanOptions {
    bool tables = false;    // Table1
    bool spans = true;      // Span1
    bool paragraphs = true; // PClass1
    bool pictures = true;   // img1
    bool htmlFrame = true;  // Html1
    bool divs = true;       // Div1
    bool links = true;      // a1
};

// Turns a page saved by a word processor into a plain book page: the head goes, one block per
// line, bare heading tags, the chosen tags removed or simplified, tags in lower case, blanks
// compacted, and (with htmlFrame) an empty html frame put around it.
QStringList CleanWordMarkup(const QStringList& lines, const WordCleanOptions& options);

// Removes the selected text from every line (case-insensitive); in whole-line mode every empty
// line of the text goes as well. A selection with a line break is never found.
void RemoveSelectionEverywhere(QStringList& lines, QStringView selection, bool wholeLine);

// The patterns of a heading conversion: mode 1 "<hN>" to "<hM>", 2 "<hN>" to a "frM"
// paragraph, 3 an "frN" paragraph to an "frM" one, 4 an "frN" paragraph to "<hM>".
struct TagReplacement {
    QString oldOpening, newOpening, oldClosing, newClosing;
};
TagReplacement HeadingReplacement(int mode, const QString& from, const QString& to);
// "До замены <old> на <new>" and "После замены <old> на <new>".
QString TagReplacementCaption(const TagReplacement& r, bool after);
// In every line that holds the old opening (exact), its first occurrence and then the first
// old closing of the line are replaced: one change per line. Returns the lines changed.
int ReplaceHeadingTags(QStringList& lines, const TagReplacement& r);

// The collection's web site, named in the collection line above a book's author and title.
inline constexpr QStringView kCollectionSite = u"https://www.ccel.org/";

struct ContentsOptions {
    bool returnToTop = false;   // Check1
    bool authorAndTitle = true; // Check2
    bool head = true;           // Check3
};

// Makes numbered anchors of the bare first- and second-level headings and returns the contents
// lines that link to them. With authorAndTitle, author and name are first read from lines 1 and
// 2 (their "<p>" and "</p>" cut off) into the given strings and those lines become the styled
// author and title below the collection line; with head, the standard head and foot are added
// with the given author and name. Fewer than two lines: nothing is done, an empty list back.
QStringList CreateContents(QStringList& lines, const ContentsOptions& options, QString& author,
                           QString& name);

// The standard head of a book page (title, author comment, the section's style sheet, the top
// anchor) before the lines and the return-to-top picture and the closing tags after them.
void InsertHead(QStringList& lines, const QString& name, const QString& author);

// Marks the line `at` as the author and the next one as the title (their "<p>" and "</p>" cut
// off). False, and nothing changed, when there is no line after it.
bool MarkAuthorAndTitle(QStringList& lines, qsizetype at);

// The editor's reformatting: ReformatLines, then every paragraph line without "</p>" closed.
QStringList ReformatEditorLines(const QStringList& lines);

// The editor text (lines joined with "\n") as lines and back.
QStringList EditorLines(const QString& text);
QString EditorTextOf(const QStringList& lines);
