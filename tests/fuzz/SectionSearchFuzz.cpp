// The section search on any book and any search text, against a plain byte-by-byte reference:
// the finder finds what a naive scan finds at every vector width, a line is highlighted as the
// reference highlights it, and a search over the book counts the reference's occurrences,
// writes its highlighted lines into the copy and as many result pages as its entries need.
#include "ByteFinder.h"
#include "FuzzKit.h"
#include "SectionSearch.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 2);
    const QByteArray needle = in.parts.at(0), book = in.parts.at(1);
    SearchOptions options;
    options.matchCase = in.flag(0);
    options.wholeWord = in.flag(1);
    options.readAhead = in.flag(2);

    for (int bits : {512, 256, 128}) {
        ByteScanLimitWidth(bits);
        const ByteFinder finder(needle, options.matchCase);
        for (qsizetype from : {qsizetype(0), qsizetype(1), book.size() / 2})
            require(finder.find(book, from) ==
                        FuzzKit::naiveFind(book, from, needle, options.matchCase),
                    "the finder finds what a naive scan finds");
    }
    ByteScanLimitWidth(512);

    FuzzKit::Marking marking;
    marking.matchCase = options.matchCase;
    marking.wholeWord = options.wholeWord;
    marking.after = " .,!:;\"?";
    marking.before = " \">(";
    marking.open = [](qint64 n) -> QByteArray {
        return "<a name=\"Lp" + QByteArray::number(n) + "\"><font color=\"#FF0001\"><b>";
    };
    marking.close = "</b></font></a>";
    const QList<QByteArrayView> lines = FuzzKit::linesOf(book);
    QByteArray copied;
    qint64 total = 0;
    int entries = 0;
    const bool searchable = !needle.isEmpty() && !needle.contains('\r') && !needle.contains('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray expected, made;
        const int k = FuzzKit::highlightLine(lines.at(i), searchable ? needle : QByteArrayView(),
                                             marking, total, expected);
        require(HighlightLine(lines.at(i), needle, options, total, made) == k && made == expected,
                "a line is highlighted as the reference highlights it");
        copied.append(expected).append("\r\n");
        total += k;
        entries += k > 0;
    }

    const QString folder = FuzzKit::scratch() + QStringLiteral("/results");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString file = FuzzKit::scratch() + QStringLiteral("/book.htm");
    FuzzKit::writeFile(file, book);
    const SearchOutcome outcome =
        RunSectionSearch({SearchBook{QStringLiteral("Книга"), file}}, Cp1251::decode(needle),
                         options, folder, QStringLiteral("Раздел"));
    require(outcome.total == total, "the search counts the reference's occurrences");
    require(outcome.resultPages == entries / 100 + 1, "one result page per 100 entries");
    QFile copy(folder + QStringLiteral("/book.htm"));
    require(copy.open(QIODevice::ReadOnly) && copy.readAll().contains(copied),
            "the copy holds the highlighted lines");
    return 0;
}
