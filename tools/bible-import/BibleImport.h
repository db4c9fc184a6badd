#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A Bible translation as the import reads it, and the pages written from it: a translation
// folder (title page, one page per book, style sheets, the search index), the parallel-passage
// pages and the Strong dictionary pages. Page text is 1251; a character the code page cannot
// hold is written as "&#N;".
namespace BibleImport {

struct Verse {
    int number = 0;
    QString html;  // the verse as page markup (escaped text, Strong links)
    QString plain; // the verse as the search index holds it (escaped text, no markup)
};
struct Chapter {
    int number = 0;
    QString heading; // a psalm's superscription, as markup; empty when none
    QList<Verse> verses;
};
struct Book {
    int number = 0; // 1..66 in the program's order
    QList<Chapter> chapters;
};
struct Translation {
    QString name;
    QStringList titleParagraphs; // the title page's text, each one a paragraph of markup
    QList<Book> books;
    int verseCount() const;
};

// Reads the tab-separated text (book, chapter, verse, text) and the superscriptions (book,
// chapter, 0, text) into the books of a translation. Throws IoError when a file cannot be read
// or a line is not of that form.
QList<Book> readTsv(const QString& textFile, const QString& headingsFile = {});

// Writes the translation's folder: 00.htm, one page per book, styles/theme.css and
// styles/theme1.css, Finding.txt. Throws IoError.
void writeTranslation(const QString& folder, const Translation& t);

// One row of the cross references: from book, chapter, verse to book, chapter, verses.
struct CrossReference {
    int fromBook, fromChapter, fromVerse, toBook, toChapter, toFirst, toLast;
};
QList<CrossReference> readCrossReferences(const QString& file);

// Writes R01.htm ... R66.htm (only for the books of `verses`) into folder: for every verse of
// those books its parallel passages, each a link opening the passage in the upper frame. With
// linkOldTestament false, passages in the Old Testament are named without a link (for a
// translation of the New Testament only). Throws IoError.
void writeParallelPassages(const QString& folder, const QList<Book>& verses,
                           const QList<CrossReference>& refs, bool linkOldTestament);

} // namespace BibleImport
