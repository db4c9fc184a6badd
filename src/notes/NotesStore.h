#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// The notes on disk: plain-text files (1251, CR LF) named by their titles plus ".txt", in
// folders under the notes root. A folder named "Дневник" names its new notes by date.
namespace NotesStore {

inline const QString kDiary = QStringLiteral("Дневник");

// The title shown for a note file: its name cut before the first full stop.
QString noteTitle(const QString& fileName);

struct Note {
    QString title;
    QString path;
    friend bool operator==(const Note&, const Note&) = default;
};
// The notes (*.txt) of a folder, in the folder's order.
QList<Note> listNotes(const QString& folder);

// "(yy-mm-dd) " + the date as the date line writes it.
QString diaryTitle(const QDate& date, const QString& todayText);

// False for a typed title or folder name that would lead out of its folder or that no file name
// can hold: one holding "/", "\" or a NUL, or "." or "..".
bool isSafeName(const QString& name);
// The note file of a title in a folder.
QString notePath(const QString& folder, const QString& title);

// The editor's text as the lines of a note file (a final line break starts no line) and back.
QStringList textLines(const QString& text);
QString linesText(const QStringList& lines);

// Writes the lines to the note, creating or replacing it; throws IoError.
void writeNote(const QString& path, const QStringList& lines);
// Writes the lines only when the note's file exists; a note deleted meanwhile is not
// recreated. Returns whether it wrote.
bool saveNote(const QString& path, const QStringList& lines);

enum class Renamed { Done, Unsafe, Exists, Failed };
// Renames the note's file to the title in its folder. A title of another existing note is
// refused and no file is touched.
Renamed renameNote(const QString& path, const QString& title, QString* newPath);

// Drops note files onto a folder: moved (a note of that name there stops the move and both
// stay) or copied (replacing a note of that name). Failures are skipped.
void dropNotes(const QStringList& paths, const QString& folder, bool move);

// The date stamp: the short date and the time as hours and minutes ("06.12.2026 10:15").
QString dateStamp(const QDateTime& when, const QLocale& locale);

} // namespace NotesStore
