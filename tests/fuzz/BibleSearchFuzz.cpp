// The Bible search on any index and any search text: a line splits into its link and verse
// around the first "</a>", a verse is highlighted as the plain reference highlights it, and the
// search over the index counts the reference's occurrences, one verse per line.
#include "BibleSearch.h"
#include "ByteFinder.h"
#include "FuzzKit.h"

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 2);
    const QByteArray needle = in.parts.at(0), index = in.parts.at(1);
    FuzzKit::Marking marking;
    marking.matchCase = in.flag(0);
    marking.wholeWord = in.flag(1);
    marking.after = " .,!:;\"?]";
    marking.before = " \"[";
    marking.open = [](qint64) -> QByteArray { return QByteArray("<font color=\"#FF0001\"><b>"); };
    marking.close = "</b></font>";
    const ByteFinder finder(needle, marking.matchCase);
    const bool searchable = !needle.contains('\r') && !needle.contains('\n');

    qint64 total = 0;
    for (QByteArrayView line : FuzzKit::linesOf(index)) {
        const BibleSearch::IndexLine parts = BibleSearch::split(line);
        const qsizetype end = line.indexOf("</a>");
        if (end >= 0)
            require(parts.link == line.first(end + 4) &&
                        parts.verse == line.sliced(end + 4).chopped(
                                           std::min<qsizetype>(4, line.size() - end - 4)),
                    "a line splits around its first </a>, the verse without its last four bytes");
        else
            require(parts.link == line && parts.verse == line, "a line without </a> is both");
        QByteArray made, expected;
        const int k = FuzzKit::highlightLine(parts.verse, searchable ? needle : QByteArrayView(),
                                             marking, 0, expected);
        require(BibleSearch::highlight(parts.verse, finder, marking.wholeWord, made) == k &&
                    made == expected,
                "a verse is highlighted as the reference highlights it");
        total += k;
    }

    const QString folder = FuzzKit::scratch() + QStringLiteral("/bible");
    QDir().mkpath(folder);
    FuzzKit::writeFile(folder + QStringLiteral("/Finding.txt"), index);
    BibleSearch::Options options;
    options.matchCase = marking.matchCase;
    options.wholeWord = marking.wholeWord;
    require(BibleSearch::run(folder, Cp1251::decode(needle), options) == total,
            "the search counts the reference's occurrences, verse by verse");
    return 0;
}
