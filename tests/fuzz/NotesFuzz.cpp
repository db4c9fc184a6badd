// The notes store on any note text and any typed titles: a note written and read again holds
// the editor's lines, and a title the store accepts names a note file directly in its folder,
// listed under that title, also after a rename.
#include "FuzzKit.h"
#include "IoError.h"
#include "NotesStore.h"
#include "TextFile.h"

using FuzzKit::require;

namespace {

// Whether the note file lies in the folder itself and the folder lists it under the title.
void requireListed(const QString& folder, const QString& path, const QString& title) {
    require(QFileInfo(path).absolutePath() == folder, "a note file lies in its folder");
    require(NotesStore::listNotes(folder).contains(
                NotesStore::Note{NotesStore::noteTitle(title + QStringLiteral(".txt")), path}),
            "the folder lists the note under its title");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 3);
    const QString folder = FuzzKit::scratch() + QStringLiteral("/notes");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    const QString text = in.text(0).remove(u'\r');
    const QStringList lines = NotesStore::textLines(text);
    require(NotesStore::textLines(NotesStore::linesText(lines)) == lines,
            "note lines and text round-trip");
    const QString title = in.text(1).left(60), renamed = in.text(2).left(60);
    if (!NotesStore::isSafeName(title))
        return 0;
    const QString path = NotesStore::notePath(folder, title);
    try {
        NotesStore::writeNote(path, lines);
    } catch (const IoError&) {
        return 0; // a name the file system refuses
    }
    require(TextFile::readLines(path) == lines, "a note read again holds its lines");
    requireListed(folder, path, title);

    QString moved;
    const NotesStore::Renamed r = NotesStore::renameNote(path, renamed, &moved);
    require((r == NotesStore::Renamed::Unsafe) == !NotesStore::isSafeName(renamed),
            "a rename is refused exactly for an unsafe title");
    if (r == NotesStore::Renamed::Done) {
        require(TextFile::readLines(moved) == lines, "a renamed note keeps its lines");
        requireListed(folder, moved, renamed);
    }
    return 0;
}
