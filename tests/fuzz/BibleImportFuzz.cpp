// The Bible import on any tab-separated text and superscriptions: a text it accepts keeps every
// verse, each book and chapter once (a book is one page), and the search index written from it
// holds one line per verse whose verse part, as the Bible search splits it, is the verse's text in
// 1251.
#include "BibleImport.h"
#include "BibleSearch.h"
#include "FuzzKit.h"
#include "IoError.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 2);
    const QString text = FuzzKit::scratch() + QStringLiteral("/text.tsv");
    const QString headings = FuzzKit::scratch() + QStringLiteral("/headings.tsv");
    FuzzKit::writeFile(text, in.parts.at(0));
    FuzzKit::writeFile(headings, in.parts.at(1));
    BibleImport::Translation t;
    t.name = QStringLiteral("Перевод");
    try {
        t.books = BibleImport::readTsv(text, in.flag(0) ? headings : QString());
    } catch (const IoError&) {
        return 0; // not a text of that form
    }
    qsizetype lines = 0;
    for (QByteArrayView line : FuzzKit::linesOf(in.parts.at(0)))
        lines += !line.isEmpty();
    require(t.verseCount() == lines, "one verse per line of the text");
    QSet<int> bookNumbers;
    for (const BibleImport::Book& b : t.books) {
        QSet<int> chapterNumbers;
        for (const BibleImport::Chapter& c : b.chapters)
            chapterNumbers.insert(c.number);
        require(chapterNumbers.size() == b.chapters.size(), "a chapter once in its book");
        bookNumbers.insert(b.number);
    }
    require(bookNumbers.size() == t.books.size(), "a book once in the translation (one page)");

    const QString folder = FuzzKit::scratch() + QStringLiteral("/translation");
    QDir(folder).removeRecursively();
    BibleImport::writeTranslation(folder, t);
    QFile index(folder + QStringLiteral("/Finding.txt"));
    require(index.open(QIODevice::ReadOnly), "the index is written");
    const QByteArray bytes = index.readAll();
    const QList<QByteArrayView> indexLines = FuzzKit::linesOf(bytes);
    require(indexLines.size() == lines, "one index line per verse");
    qsizetype i = 0;
    for (const BibleImport::Book& b : t.books)
        for (const BibleImport::Chapter& c : b.chapters)
            for (const BibleImport::Verse& v : c.verses)
                require(BibleSearch::split(indexLines.at(i++)).verse ==
                            QByteArray(" " + Cp1251::encode(v.plain)),
                        "an index line's verse part is the verse");
    return 0;
}
