// Makes one save of the program in a library built by the kill test, through the same logic the
// program's commands call, so a preloaded shim can count its file system steps and kill it.
//   SaveDriver <save> <library folder> [<item at which the progress is cancelled>]
// Exit status: 0 done, 1 cancelled, 2 failed, 3 an unknown save or bad arguments.
#include "EditorDocument.h"
#include "Favourites.h"
#include "FileOperation.h"
#include "HistoryJournal.h"
#include "IniFile.h"
#include "IoError.h"
#include "LpSettings.h"
#include "NotesStore.h"
#include "SaveFixture.h"
#include "SearchHistory.h"
#include "SectionSettings.h"
#include "ServiceRules.h"
#include "ShelfBook.h"
#include "TextFile.h"
#include "ThemeStore.h"
#include "TutorialList.h"
#include "WorkingFolders.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <functional>
#include <map>

#include "BigBook.h"

using namespace SaveFixture;

namespace {

// Set once in main, before any save runs; at() joins each relative fixture path onto it.
QString root;

QString at(const QString& rel) {
    return root + u'/' + rel;
}

// Answers yes to every question and cancels at the chosen item.
class Answers : public FileOperation::Ui {
public:
    explicit Answers(int cancelAt) : cancelAt_(cancelAt) {}
    bool confirm(const QString&) override { return true; }
    // Returning false cancels at the item whose count equals cancelAt_. main passes -1 when no
    // item is given.
    bool progress(int done, int, const QString&) override { return done != cancelAt_; }

private:
    int cancelAt_;
};

// The sources are every item in kItems below kSource, and the target is kTarget.
// FileOperation::run's result becomes the exit status unchanged.
int transfer(FileOperation::Op op, int cancelAt) {
    QStringList sources;
    for (const QString& item : kItems)
        sources << at(kSource + u'/' + item);
    Answers answers(cancelAt);
    return FileOperation::run(op, sources, at(kTarget), answers, false);
}

int saveShelfBook(bool addNote) {
    QStringList lines = TextFile::readLines(at(kShelfBook));
    QString anchor;
    if (addNote) {
        // The note is placed at kBigBookPassage.
        ShelfBook::makeNote(lines, kBigBookPassage, kShelfLinks, &anchor);
        ShelfBook::saveNote(lines, anchor, {kShelfNoteText});
    } else {
        // The anchor is "#Ls" followed by kShelfLinks + 1: with kShelfLinks of 3 it is "#Ls4".
        anchor = QStringLiteral("#Ls") + QString::number(kShelfLinks + 1);
        // A failed delete returns before writeLines, so the book is not touched.
        if (!ShelfBook::deleteNote(lines, anchor))
            return 2;
    }
    TextFile::writeLines(at(kShelfBook), lines);
    return 0;
}

int saveLpIni(bool tutorials) {
    IniFile ini(at(kSystem + QStringLiteral("/Lp.ini")));
    LpSettings settings;
    settings.read(ini);
    settings.Font23 = 18;
    // Toggling SHidden makes the saved value differ from the file's, whatever it held.
    settings.SHidden = !settings.SHidden;
    settings.Dir = QStringLiteral("01,Каталог\\02,Раздел");
    settings.write(ini);
    if (tutorials) {
        QList<TutorialRow> rows = TutorialList::read(ini);
        TutorialList::add(rows, {QStringLiteral("Катехизис"), at(kBook)});
        TutorialList::write(ini, rows);
    }
    // The settings and the tutorial rows go out in this one save of the same IniFile.
    ini.save();
    return 0;
}

// The int handed to each save is the cancel item; only copy and move use it.
const std::map<QString, std::function<int(int)>> kSaves{
    {QStringLiteral("lp-ini"), [](int) { return saveLpIni(false); }},
    {QStringLiteral("tutorials"), [](int) { return saveLpIni(true); }},
    {QStringLiteral("section-rows"),
     [](int) {
         QList<BookRow> rows;
         for (int i = 1; i <= 3; ++i) {
             BookRow row;
             row.caption = QStringLiteral("Книга %1").arg(i);
             row.author = QStringLiteral("Автор %1").arg(i);
             row.path = QStringLiteral("01,Каталог\\02,Раздел\\%1.htm").arg(i);
             rows << row;
         }
         SectionSettings::writeRows(at(kSectionSettings), rows);
         return 0;
     }},
    {QStringLiteral("section-url"),
     [](int) {
         SectionSettings::writeUrl(at(kSectionSettings),
                                   QStringLiteral("01,Каталог\\02,Раздел\\Книга.htm"));
         return 0;
     }},
    {QStringLiteral("lists"),
     [](int) {
         // The journal saved at the close and a favourite added, one after the other.
         const QString system = at(kSystem);
         HistoryJournal journal;
         journal.load(system);
         // Line breaks in the title and author, both CR LF and lone LF, test that each entry still
         // takes one line in every file.
         journal.insert(QStringLiteral("Глава первая:\r\nо творении"),
                        QStringLiteral("Свт. Василий\nВеликий"),
                        QStringLiteral("01,Каталог\\02,Раздел\\Книга.htm"));
         journal.save(system);
         BookRow row;
         row.caption = QStringLiteral("Шестоднев");
         row.author = QStringLiteral("Свт. Василий Великий");
         row.path = QStringLiteral("01,Каталог\\02,Раздел\\Книга.htm");
         // A second three-file save follows the journal's, so the kill steps run through both
         // saves in turn.
         Favourites::add(system, row);
         return 0;
     }},
    {QStringLiteral("search-history"),
     [](int) {
         QStringList items = WorkingFolders::LoadList(root, QStringLiteral("PosMemory.txt"));
         AddToSearchHistory(items, QStringLiteral("благодать"));
         WorkingFolders::SaveList(root, QStringLiteral("PosMemory.txt"), items, true);
         return 0;
     }},
    {QStringLiteral("note"),
     [](int) {
         // saveNote's false result maps to exit status 2.
         return NotesStore::saveNote(at(kNote),
                                     {QStringLiteral("Новый текст"), QStringLiteral("заметки")})
                    ? 0
                    : 2;
     }},
    {QStringLiteral("new-note"),
     [](int) {
         NotesStore::writeNote(NotesStore::notePath(at(kNotesFolder), QStringLiteral("Новая")),
                               {QStringLiteral("Первая строка")});
         return 0;
     }},
    {QStringLiteral("shelf-note"), [](int) { return saveShelfBook(true); }},
    {QStringLiteral("shelf-note-delete"), [](int) { return saveShelfBook(false); }},
    {QStringLiteral("copy-to-shelf"),
     [](int) {
         // An empty result from copyToShelf means the copy failed, and it becomes status 2.
         return ShelfBook::copyToShelf(at(QStringLiteral("shelf")), QStringLiteral("12. Книга"),
                                       at(kBook))
                        .isEmpty()
                    ? 2
                    : 0;
     }},
    {QStringLiteral("editor"),
     [](int) {
         EditorDocument doc;
         doc.load(at(kBook));
         doc.setText(doc.text() + QStringLiteral("\n<p>Дописано в редакторе</p>"));
         // The edited text is saved to kEditorTarget, not back to the book it was loaded from.
         doc.saveTo(at(kEditorTarget));
         return 0;
     }},
    {QStringLiteral("title"),
     [](int) {
         // Any result other than Done is status 2.
         return ServiceRules::setTitleInFile(at(kBook), QStringLiteral("Новое название")) ==
                        ServiceRules::Rewrite::Done
                    ? 0
                    : 2;
     }},
    {QStringLiteral("author"),
     [](int) {
         return ServiceRules::setAuthorInFile(at(kBook), QStringLiteral("Новый автор")) ==
                        ServiceRules::Rewrite::Done
                    ? 0
                    : 2;
     }},
    {QStringLiteral("theme"),
     [](int) {
         ThemeStore::applyTo(at(kSystem), at(kSection));
         return 0;
     }},
    {QStringLiteral("copy"), [](int cancel) { return transfer(FileOperation::Op::Copy, cancel); }},
    {QStringLiteral("move"), [](int cancel) { return transfer(FileOperation::Op::Move, cancel); }},
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Bad arguments and unknown saves return 3 before root is set.
    if (argc < 3 || argc > 4)
        return 3;
    const auto save = kSaves.find(QString::fromLocal8Bit(argv[1]));
    if (save == kSaves.end())
        return 3;
    root = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // std::atoi reads a non-numeric item as 0.
    const int cancelAt = argc == 4 ? std::atoi(argv[3]) : -1;
    try {
        return save->second(cancelAt);
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 2;
    }
}
