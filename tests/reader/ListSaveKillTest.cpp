// The journal and the favourites are three files each, line n of every file one entry. A save
// killed at any of its file system steps must leave the next start reading all three old files
// or all three new ones, never a mix.
#include "../catalog/TestUtil.h"
#include "Favourites.h"
#include "HistoryJournal.h"
#include "IoError.h"
#include "TempLibrary.h"

#include <QDir>
#include <QProcess>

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
// What the helper adds: a title and an author that span lines, stored on one line each.
const QString kTitle = QStringLiteral("Глава первая: о творении");
const QString kAuthor = QStringLiteral("Свт. Василий Великий");
const QString kPath = QStringLiteral("01,К\\02,Р\\new.htm");

struct Kind {
    const char* name;   // the helper's argument
    const char* prefix; // of the file names
    Lists added;        // the old lists with the helper's entry
    Lists (*read)(const QString& system);
};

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

const Kind kKinds[] = {
    {"history",
     "History",
     {{kTitle, "Т1", "Т2"}, {kAuthor, "А1", "А2"}, {kPath, "п1", "п2"}},
     readJournal},
    {"favourites",
     "Best",
     {{"Т1", "Т2", kTitle}, {"А1", "А2", kAuthor}, {"п1", "п2", kPath}},
     readFavourites},
};

// Three files written aside, the commit record, three moves, the record removed.
constexpr int kSteps = 8;
constexpr int kRecordStep = 4;

void writeLists(const TempLibrary& lib, const char* prefix, const Lists& l) {
    const QString base = QStringLiteral("system/") + QLatin1StringView(prefix);
    lib.write(base + QStringLiteral("1.txt"), crlf(l.titles));
    lib.write(base + QStringLiteral("2.txt"), crlf(l.authors));
    lib.write(base + QStringLiteral("3.txt"), crlf(l.paths));
}

} // namespace

TEST(ListSaveKill, EveryStepLeavesAllOldOrAllNew) {
    for (const Kind& kind : kKinds) {
        for (int k = 0; k <= kSteps + 1; ++k) {
            SCOPED_TRACE(std::string(kind.name) + " killed at step " + std::to_string(k));
            TempLibrary lib;
            const QString system = lib.mkdir(QStringLiteral("system"));
            writeLists(lib, kind.prefix, kOld);

            QProcess helper;
            helper.start(QStringLiteral(LIST_SAVE_HELPER),
                         {QString::fromLatin1(kind.name), system, QString::number(k)});
            ASSERT_TRUE(helper.waitForFinished(30000));
            if (k <= kSteps)
                EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
            else
                EXPECT_EQ(helper.exitCode(), 0);

            const Lists want = k < kRecordStep ? kOld : kind.added;
            EXPECT_EQ(kind.read(system), want);
            // The start has finished or dropped the save: the files as the Windows program
            // reads them hold the same, and nothing is left beside them.
            const QString base = QStringLiteral("system/") + QLatin1StringView(kind.prefix);
            EXPECT_EQ(lib.read(base + QStringLiteral("1.txt")), crlf(want.titles));
            EXPECT_EQ(lib.read(base + QStringLiteral("2.txt")), crlf(want.authors));
            EXPECT_EQ(lib.read(base + QStringLiteral("3.txt")), crlf(want.paths));
            EXPECT_EQ(QDir(system).entryList(QDir::Files).size(), 3)
                << QDir(system).entryList(QDir::Files).join(u' ').toStdString();
        }
    }
}

// A save that cannot write aside changes nothing; one whose move fails is read as new.
TEST(ListSaveKill, FilesThatCannotBeWrittenStillReadAsOneSet) {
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
        EXPECT_EQ(readBack, (Lists{kKinds[1].added.titles,
                                   kKinds[1].added.authors,
                                   {QString(), QString(), kPath}}));
        // Until the move succeeds no further save starts over the pending one.
        EXPECT_THROW(Favourites::writeRows(system, {}), IoError);
        QFile::remove(lib.path(QStringLiteral("system/Best3.txt/blocked")));
        QDir().rmdir(lib.path(QStringLiteral("system/Best3.txt")));
        EXPECT_EQ(readFavourites(system), readBack);
        EXPECT_EQ(lib.read(QStringLiteral("system/Best3.txt")), crlf(readBack.paths));
    }
}
