// The journal and the favourites are three files each, line n of every file one entry; a save
// that fails part way must leave the next start reading one set, never a mix. (A save killed at
// each of its steps: tests/savekill.)
#include "../catalog/TestUtil.h"
#include "Favourites.h"
#include "HistoryJournal.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct Lists {
    QStringList titles, authors, paths;
    friend bool operator==(const Lists&, const Lists&) = default;
};

void PrintTo(const Lists& l, std::ostream* os) {
    *os << "{" << l.titles.join(u'|').toStdString() << " / " << l.authors.join(u'|').toStdString()
        << " / " << l.paths.join(u'|').toStdString() << "}";
}

const Lists kOld{{"Т1", "Т2"}, {"А1", "А2"}, {"п1", "п2"}};
// The entry the saves add.
const QString kTitle = QStringLiteral("Глава первая: о творении");
const QString kAuthor = QStringLiteral("Свт. Василий Великий");
const QString kPath = QStringLiteral("01,К\\02,Р\\new.htm");
const Lists kFavouritesAdded{{"Т1", "Т2", kTitle}, {"А1", "А2", kAuthor}, {"п1", "п2", kPath}};

Lists readJournal(const QString& system) {
    HistoryJournal j;
    j.load(system);
    return {j.titles, j.authors, j.paths};
}

Lists readFavourites(const QString& system) {
    Lists out;
    for (const BookRow& row : Favourites::load(system)) {
        out.titles << row.caption;
        out.authors << row.author;
        out.paths << row.path;
    }
    return out;
}

void writeLists(const TempLibrary& lib, const char* prefix, const Lists& l) {
    const QString base = QStringLiteral("system/") + QLatin1StringView(prefix);
    lib.write(base + QStringLiteral("1.txt"), crlf(l.titles));
    lib.write(base + QStringLiteral("2.txt"), crlf(l.authors));
    lib.write(base + QStringLiteral("3.txt"), crlf(l.paths));
}

} // namespace

// A save that cannot write aside changes nothing; one whose move fails is read as new.
TEST(ListSave, FilesThatCannotBeWrittenStillReadAsOneSet) {
    {
        TempLibrary lib;
        const QString system = lib.mkdir(QStringLiteral("system"));
        writeLists(lib, "History", kOld);
        lib.write(QStringLiteral("system/History2.txt.new/blocked"), "x");
        HistoryJournal j;
        j.load(system);
        j.insert(kTitle, kAuthor, kPath);
        EXPECT_THROW(j.save(system), IoError);
        EXPECT_EQ(readJournal(system), kOld);
        EXPECT_EQ(lib.read(QStringLiteral("system/History1.txt")), crlf(kOld.titles));
    }
    {
        TempLibrary lib;
        const QString system = lib.mkdir(QStringLiteral("system"));
        writeLists(lib, "Best", kOld);
        QFile::remove(lib.path(QStringLiteral("system/Best3.txt")));
        lib.write(QStringLiteral("system/Best3.txt/blocked"), "x");
        EXPECT_THROW(Favourites::add(system, bookRow(kTitle, kAuthor, kPath)), IoError);
        // The old paths file could not be read: its entries had no paths.
        const Lists readBack = readFavourites(system);
        EXPECT_EQ(readBack, (Lists{kFavouritesAdded.titles,
                                   kFavouritesAdded.authors,
                                   {QString(), QString(), kPath}}));
        // Until the move succeeds no further save starts over the pending one.
        EXPECT_THROW(Favourites::writeRows(system, {}), IoError);
        QFile::remove(lib.path(QStringLiteral("system/Best3.txt/blocked")));
        QDir().rmdir(lib.path(QStringLiteral("system/Best3.txt")));
        EXPECT_EQ(readFavourites(system), readBack);
        EXPECT_EQ(lib.read(QStringLiteral("system/Best3.txt")), crlf(readBack.paths));
    }
}
