#include "NotesStore.h"

#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace NotesStore {

namespace {

// The path of a name in a folder. (QDir::filePath takes a name starting with ":" for a path of
// its own, a resource's, and gives it back alone: a note titled ":a" would be looked for and
// written outside its folder.)
QString inFolder(const QString& folder, const QString& name) {
    QString base = QDir(folder).path();
    if (!base.endsWith(u'/'))
        base.append(u'/');
    return base + name;
}

} // namespace

QString noteTitle(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QList<Note> listNotes(const QString& folder) {
    QList<Note> out;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden | QDir::System))
        out.append({noteTitle(name), inFolder(folder, name)});
    return out;
}

QString diaryTitle(const QDate& date, const QString& todayText) {
    return QStringLiteral("(") + date.toString(QStringLiteral("yy-MM-dd")) + QStringLiteral(") ") +
           todayText;
}

bool isSafeName(const QString& name) {
    // A NUL would cut the name short on its way to the system (a rename to "a\0b" renames to
    // "a", without the ".txt").
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0)) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

QString notePath(const QString& folder, const QString& title) {
    return inFolder(folder, title + QStringLiteral(".txt"));
}

QStringList textLines(const QString& text) {
    return TextFile::linesOfEditorText(text);
}

QString linesText(const QStringList& lines) {
    return TextFile::editorTextOfLines(lines);
}

void writeNote(const QString& path, const QStringList& lines) {
    TextFile::writeLines(path, lines);
}

bool saveNote(const QString& path, const QStringList& lines) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    TextFile::writeLines(path, lines);
    return true;
}

Renamed renameNote(const QString& path, const QString& title, QString* newPath) {
    if (!isSafeName(title))
        return Renamed::Unsafe;
    const QString target = notePath(QFileInfo(path).path(), title);
    if (target == path) {
        *newPath = path;
        return Renamed::Done;
    }
    if (QFileInfo::exists(target))
        return Renamed::Exists;
    if (!QFile::rename(path, target))
        return Renamed::Failed;
    *newPath = target;
    return Renamed::Done;
}

void dropNotes(const QStringList& paths, const QString& folder, bool move) {
    for (const QString& path : paths) {
        const QString target = inFolder(folder, QFileInfo(path).fileName());
        if (QFileInfo(target) == QFileInfo(path))
            continue;
        if (move) {
            if (!QFileInfo::exists(target))
                QFile::rename(path, target);
            continue;
        }
        try {
            TextFile::writeBytes(target, TextFile::readBytes(path));
        } catch (...) {
            // A copy that fails is skipped, as the others go on.
        }
    }
}

QString dateStamp(const QDateTime& when, const QLocale& locale) {
    QString text = locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
                   when.time().toString(QStringLiteral("hh:mm:ss"));
    text.chop(3);
    return text;
}

} // namespace NotesStore
