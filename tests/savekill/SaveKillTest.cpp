// Every save of the program, killed at each of its file system steps in turn: the next start
// must find every file whole, as it was before the save or as the whole save leaves it.
#include "Favourites.h"
#include "HistoryJournal.h"
#include "KillRun.h"
#include "SaveFixture.h"
#include "ShelfBook.h"
#include "TempLibrary.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "BigBook.h"

using namespace SaveFixture;
using KillRun::Rules;
using KillRun::Snapshot;

namespace {

QByteArray lines(std::initializer_list<const char*> items) {
    QStringList l;
    for (const char* item : items)
        l << QString::fromUtf8(item);
    return TextFile::joinLines(l);
}

// The library every save starts from: settings, lists, a section with its settings file and
// books, a note, the working theme and a section that has an older one, and the two sections
// of the file manager's copy and move.
void buildLibrary(const TempLibrary& lib) {
    lib.write(QStringLiteral("system/Lp.ini"),
              lines({"[Panels]", "TB105=1", "PanL=0", "[Param]", "Font23=14", "Dir=", "[Ap]",
                     "Item0=Азбука", "Path0=C:\\азбука.htm"}));
    lib.write(QStringLiteral("system/History1.txt"), lines({"Т1", "Т2"}));
    lib.write(QStringLiteral("system/History2.txt"), lines({"А1", "А2"}));
    lib.write(QStringLiteral("system/History3.txt"), lines({"п1", "п2"}));
    lib.write(QStringLiteral("system/Best1.txt"), lines({"Т1"}));
    lib.write(QStringLiteral("system/Best2.txt"), lines({"А1"}));
    lib.write(QStringLiteral("system/Best3.txt"), lines({"п1"}));
    lib.write(QStringLiteral("system/PosMemory.txt"), lines({"вера", "надежда"}));
    lib.write(QStringLiteral("system/styles/theme.css"), "body { color: navy }\r\n");
    lib.write(QStringLiteral("system/images/fon.gif"), QByteArray(3000, 'g'));
    lib.write(kSectionSettings, lines({"[Lp]", "L0=Книга", "P0=Автор",
                                       "Ld0=01,Каталог\\02,"
                                       "Раздел\\Книга.htm"}));
    lib.write(kBook, TempLibrary::book(QStringLiteral("Книга"), QStringLiteral("Автор"),
                                       {QStringLiteral("<p>Текст книги.</p>")}));
    lib.write(kEditorTarget, TempLibrary::book(QStringLiteral("Правка"), QStringLiteral("Автор")));
    lib.write(kSection + QStringLiteral("/styles/theme.css"), "body { color: black }\r\n");
    lib.write(kSection + QStringLiteral("/.hidden"), "styles\n");
    lib.write(kNote, lines({"Старый текст"}));
    lib.write(kSource + QStringLiteral("/Первая.htm"), TempLibrary::book("Первая", "Автор"));
    lib.write(kSource + QStringLiteral("/Большая.htm"), QByteArray(3 << 20, 'b'));
    lib.write(kSource + QStringLiteral("/Тома/Том 1.htm"), TempLibrary::book("Том 1", "Автор"));
    lib.write(kSource + QStringLiteral("/Тома/Том 2.htm"), TempLibrary::book("Том 2", "Автор"));
    lib.write(kTarget + QStringLiteral("/Первая.htm"), TempLibrary::book("Прежняя", "Автор"));
}

QStringList bigBookWithNote() {
    QStringList book = bigBook();
    QString anchor;
    ShelfBook::makeNote(book, kBigBookPassage, kShelfLinks, &anchor);
    ShelfBook::saveNote(book, anchor, {kShelfNoteText});
    return book;
}

void buildShelf(const TempLibrary& lib) {
    lib.write(kShelfBook, TextFile::joinLines(bigBook()));
}

void buildShelfWithNote(const TempLibrary& lib) {
    lib.write(kShelfBook, TextFile::joinLines(bigBookWithNote()));
}

void buildShelfCopy(const TempLibrary& lib) {
    lib.write(QStringLiteral("shelf/Книга.htm"),
              TempLibrary::book(QStringLiteral("Книга"), QStringLiteral("Автор"),
                                {QStringLiteral("<p>Текст с заметкой.</p>")}));
}

// The shelf panel lists its books at the start.
void listShelf(const QString& root) {
    ShelfBook::shelfBooks(root + QStringLiteral("/shelf"));
}

// What the next start does before it reads the files: finish or drop an interrupted save of
// the lists.
void readLists(const QString& root) {
    HistoryJournal journal;
    journal.load(root + QStringLiteral("/system"));
    Favourites::load(root + QStringLiteral("/system"));
}

QList<std::pair<QString, QString>> movedFiles() {
    QList<std::pair<QString, QString>> out;
    for (const QString& item : {QStringLiteral("Первая.htm"), QStringLiteral("Большая.htm"),
                                QStringLiteral("Тома/Том 1.htm"), QStringLiteral("Тома/Том 2.htm")})
        out.append({kSource + u'/' + item, kTarget + u'/' + item});
    return out;
}

QStringList themeFolders() {
    return {kSection + QStringLiteral("/styles"), kSection + QStringLiteral("/images")};
}

QStringList listGroup(const char* prefix) {
    QStringList out;
    for (int i = 1; i <= 3; ++i)
        out << QStringLiteral("system/%1%2.txt").arg(QLatin1StringView(prefix)).arg(i);
    return out;
}

struct Save {
    const char* name;   // of the case
    const char* driver; // the driver's save
    void (*build)(const TempLibrary&) = nullptr;
    void (*recover)(const QString& root) = nullptr;
    Rules rules;
    bool acrossDisks = false; // renames out of the source fail as across disks
    bool transfer = false;    // a copy or move, also cancelled at each item
};

void PrintTo(const Save& s, std::ostream* os) {
    *os << s.name;
}

const Save kSaves[] = {
    {.name = "LpIni", .driver = "lp-ini"},
    {.name = "SectionRows", .driver = "section-rows"},
    {.name = "SectionUrl", .driver = "section-url"},
    // The start finishes or drops the save and leaves nothing beside the six files.
    {.name = "JournalAndFavourites",
     .driver = "lists",
     .recover = readLists,
     .rules = {.groups = {listGroup("History"), listGroup("Best")}, .nothingAside = true}},
    {.name = "SearchHistory", .driver = "search-history"},
    {.name = "Note", .driver = "note"},
    {.name = "NewNote", .driver = "new-note"},
    {.name = "ShelfNoteAdded", .driver = "shelf-note", .build = buildShelf},
    {.name = "ShelfNoteDeleted", .driver = "shelf-note-delete", .build = buildShelfWithNote},
    // A copy of a book the shelf holds already: the old copy goes to the trash with its notes.
    {.name = "CopyToShelf",
     .driver = "copy-to-shelf",
     .build = buildShelfCopy,
     .recover = listShelf},
    {.name = "Editor", .driver = "editor"},
    {.name = "Tutorials", .driver = "tutorials"},
    {.name = "Title", .driver = "title"},
    {.name = "Author", .driver = "author"},
    // The section's theme folders never show in the folder trees, not even for a moment.
    {.name = "ThemeToSection", .driver = "theme", .rules = {.hidden = themeFolders()}},
    {.name = "Copy", .driver = "copy", .transfer = true},
    {.name = "Move", .driver = "move", .rules = {.moved = movedFiles()}, .transfer = true},
    {.name = "MoveAcrossDisks",
     .driver = "move",
     .rules = {.moved = movedFiles()},
     .acrossDisks = true,
     .transfer = true},
};

class SaveRun : public testing::TestWithParam<Save> {
protected:
    void SetUp() override {
        buildLibrary(base_);
        if (GetParam().build)
            GetParam().build(base_);
        before_ = KillRun::snapshot(base_.root());
        // One whole save gives the files it leaves and the number of its steps.
        const KillRun::Child whole = runOnCopy({});
        ASSERT_FALSE(whole.killed);
        ASSERT_EQ(whole.exitCode, 0);
        after_ = KillRun::snapshot(workRoot());
        ASSERT_NE(before_, after_) << "the save changed nothing";
        steps_ = whole.steps;
        ASSERT_FALSE(steps_.isEmpty());
    }

    QString workRoot() const { return QFileInfo(work_.root()).canonicalFilePath() + "/lib"; }

    // A fresh copy of the library, the save run on it, and what the next start does.
    KillRun::Child runOnCopy(KillRun::Options options) {
        const QString root = workRoot();
        QDir(root).removeRecursively();
        QDir(KillRun::dataFolder(root)).removeRecursively();
        KillRun::copyTree(base_.root(), root);
        if (GetParam().acrossDisks)
            options.xdev = root + u'/' + kSource;
        const KillRun::Child child =
            KillRun::run(QString::fromLatin1(GetParam().driver), root, options);
        if (GetParam().recover)
            GetParam().recover(root);
        return child;
    }

    // Judges the files now in the work copy; returns the number of broken ones.
    int judge(const std::string& when, int* aside) {
        const KillRun::Verdict v =
            KillRun::judge(before_, after_, KillRun::snapshot(workRoot()), GetParam().rules);
        for (const QString& b : v.broken)
            ADD_FAILURE() << when << ": " << b.toStdString();
        *aside += int(v.aside.size());
        return int(v.broken.size());
    }

    void report(const char* what, int points, int broken, int aside) {
        std::cout << "[kill] " << GetParam().name << " " << what << ": " << points << " points, "
                  << broken << " broken files, " << aside << " files left aside" << std::endl;
    }

    TempLibrary base_, work_;
    Snapshot before_, after_;
    QStringList steps_;
};

class SaveKill : public SaveRun {};
class TransferCancel : public SaveRun {};

TEST_P(SaveKill, EveryStepLeavesEveryFileOldOrNew) {
    int broken = 0, aside = 0;
    for (int k = 1; k <= steps_.size(); ++k) {
        KillRun::Options options;
        options.killAt = k;
        const KillRun::Child child = runOnCopy(options);
        const std::string when = "killed at " + steps_.at(k - 1).toStdString();
        EXPECT_TRUE(child.killed) << when;
        broken += judge(when, &aside);
    }
    report("killed", int(steps_.size()), broken, aside);
}

// The file manager's Cancel stops a copy or move between items: each item is there whole or
// not at all, and a source stays until its copy is whole.
TEST_P(TransferCancel, AtEachItemLeavesEveryFileOldOrNew) {
    int broken = 0, aside = 0, points = 0;
    for (int item = 0;; ++item) {
        KillRun::Options options;
        options.cancelAt = item;
        const KillRun::Child child = runOnCopy(options);
        ASSERT_FALSE(child.killed);
        ++points;
        broken += judge("cancelled at item " + std::to_string(item), &aside);
        if (child.exitCode == 0)
            break; // past the last item
        EXPECT_EQ(child.exitCode, 1) << "cancelled at item " << item;
    }
    report("cancelled", points, broken, aside);
}

std::string nameOf(const testing::TestParamInfo<Save>& info) {
    return info.param.name;
}

std::vector<Save> transfers() {
    std::vector<Save> out;
    for (const Save& s : kSaves)
        if (s.transfer)
            out.push_back(s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveKill, testing::ValuesIn(kSaves), nameOf);
INSTANTIATE_TEST_SUITE_P(Saves, TransferCancel, testing::ValuesIn(transfers()), nameOf);

} // namespace
