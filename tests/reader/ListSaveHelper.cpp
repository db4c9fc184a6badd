// Saves the journal or the favourites of a system folder and dies at a chosen file system step
// of the save, as a crash or a kill would stop the program there.
//   ListSaveHelper history|favourites <system folder> <step>
// The journal gains the entry "Глава первая:" CR LF "о творении" on top, the favourites the
// same at the end. Step 0 dies before the save starts; a step past the last one lets it finish.
#include "Favourites.h"
#include "FileGroup.h"
#include "HistoryJournal.h"
#include "IoError.h"

#include <QString>

#include <csignal>
#include <cstdlib>

namespace {

int killAt = -1;

void die(int step) {
    if (step == killAt)
        std::raise(SIGKILL);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString system = QString::fromLocal8Bit(argv[2]);
    killAt = std::atoi(argv[3]);
    die(0);
    FileGroup::setStepHook(die);
    const QString title = QStringLiteral("Глава первая:\r\nо творении");
    const QString author = QStringLiteral("Свт. Василий\nВеликий");
    const QString path = QStringLiteral("01,К\\02,Р\\new.htm");
    try {
        if (kind == QLatin1StringView("history")) {
            HistoryJournal journal;
            journal.load(system);
            journal.insert(title, author, path);
            journal.save(system);
        } else {
            BookRow row;
            row.caption = title;
            row.author = author;
            row.path = path;
            Favourites::add(system, row);
        }
    } catch (const IoError&) {
        return 1;
    }
    return 0;
}
