// Makes a note in a shelf book and saves it, dying at a chosen file system step of the save,
// as a crash or a kill would stop the program there.
//   ShelfSaveHelper <book> <step>
// Step 0 dies before the save starts; a step past the last one lets it finish.
#include "ShelfBook.h"
#include "TextFile.h"

#include <QString>

#include <csignal>
#include <cstdlib>

#include "BigBook.h"

namespace {

int killAt = -1;

void die(int step) {
    if (step == killAt)
        std::raise(SIGKILL);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const QString book = QString::fromLocal8Bit(argv[1]);
    killAt = std::atoi(argv[2]);
    try {
        QStringList lines = TextFile::readLines(book);
        QString anchor;
        ShelfBook::makeNote(lines, kBigBookPassage, 7, &anchor);
        ShelfBook::saveNote(lines, anchor, {QStringLiteral("заметка")});
        die(0);
        TextFile::setStepHook(die);
        TextFile::writeLines(book, lines);
    } catch (...) {
        return 1;
    }
    return 0;
}
