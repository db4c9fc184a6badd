// The journal and favourites lists on any bytes: what is read keeps the rules of the lists
// (three fields a row, one line each; the journal at most 50 rows with distinct titles), saved
// and read again it is the same, a page recorded in the journal comes first, and no path of
// either list leads outside the library.
#include "Favourites.h"
#include "FuzzKit.h"
#include "HistoryJournal.h"
#include "TextFile.h"

using FuzzKit::require;

namespace {

// A field is one line when it holds no CR and no LF.
bool oneLine(const QString& field) {
    return !field.contains(u'\r') && !field.contains(u'\n');
}

// The three lists are compared in order, so a journal that reorders its rows fails the check.
void requireSameJournal(const HistoryJournal& a, const HistoryJournal& b) {
    require(a.titles == b.titles && a.authors == b.authors && a.paths == b.paths,
            "the journal saved and read again is the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 4);
    // The scratch folder outlives each input, so the system folder is cleared first and files from
    // an earlier input cannot leak into this one.
    QDir(FuzzKit::scratch() + QStringLiteral("/system")).removeRecursively();
    const QString system = FuzzKit::scratch() + QStringLiteral("/system");
    QDir().mkpath(system);
    for (int i = 0; i < 3; ++i) {
        // The same bytes i feed both History and Best file i. Part 3 is kept for the page.
        FuzzKit::writeFile(system + QStringLiteral("/History%1.txt").arg(i + 1), in.parts.at(i));
        FuzzKit::writeFile(system + QStringLiteral("/Best%1.txt").arg(i + 1), in.parts.at(i));
    }

    HistoryJournal journal;
    journal.load(system);
    require(journal.titles.size() <= HistoryJournal::kMaxEntries &&
                journal.authors.size() == journal.titles.size() &&
                journal.paths.size() == journal.titles.size(),
            "three fields a row, at most 50 rows");
    require(QSet<QString>(journal.titles.begin(), journal.titles.end()).size() ==
                journal.titles.size(),
            "journal titles are distinct");
    // Each stored journal path must resolve inside the library root or resolve to nothing.
    for (const QString& path : journal.paths)
        FuzzKit::requireInsideLibrary(path);
    journal.save(system);
    HistoryJournal again;
    again.load(system);
    requireSameJournal(journal, again);

    const QString page = FuzzKit::libraryRoot() + QStringLiteral("sub/page.htm");
    FuzzKit::writeFile(page, in.parts.at(3));
    // The first-row checks apply only when recordPage reports success. The stored path is relative
    // to the root and uses a backslash.
    if (journal.recordPage(page, FuzzKit::libraryRoot())) {
        require(oneLine(journal.titles.first()) && oneLine(journal.authors.first()),
                "a recorded page gives one-line fields");
        require(journal.paths.first() == QStringLiteral("sub\\page.htm"),
                "a recorded page is stored by its path in the library");
        journal.save(system);
        again.load(system);
        requireSameJournal(journal, again);
    }

    // Favourites are loaded from the Best files written above.
    const QList<BookRow> favourites = Favourites::load(system);
    for (const BookRow& row : favourites) {
        require(oneLine(row.caption) && oneLine(row.author) && oneLine(row.path),
                "favourites fields are one line");
        FuzzKit::requireInsideLibrary(row.path);
    }
    // Rows written and loaded again must compare equal to the loaded rows.
    Favourites::writeRows(system, favourites);
    require(Favourites::load(system) == favourites, "favourites saved and read again are the same");
    BookRow added;
    // The caption is cut to 40 characters. The path is the page recorded above.
    added.caption = in.text(3).left(40);
    added.path = QStringLiteral("sub\\page.htm");
    // The expected caption is the title taken from the caption, then made one line.
    if (Favourites::add(system, added))
        require(Favourites::load(system).constLast().caption ==
                    TextFile::oneLine(HistoryJournal::titleFromCaption(added.caption)),
                "an added favourite comes last");
    return 0;
}
