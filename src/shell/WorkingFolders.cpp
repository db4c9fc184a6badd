/*
 * Prepares the program's folders and files beside the program folder. It creates the working
 * folders, writes the two pages of the Bible frame set, and loads and saves the lists kept under
 * system/. Every path goes through Paths::resolve with the program folder, so LoadList and
 * SaveList reach the same file for the same name. The frame page is built in code, while the
 * bottom page comes from the shell's resources; BottomTemplate registers those resources itself
 * before reading.
 */
#include "WorkingFolders.h"

#include "HiddenAttribute.h"
#include "Paths.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The shell's resources live in a static library: register them before first use.
void InitShellResources() {
    // A function-local static is initialised once, even with concurrent callers, so
    // Q_INIT_RESOURCE runs on the first call only. The cast to void only silences the warning
    // about an unused variable.
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

namespace WorkingFolders {

namespace {

// An existing folder is left alone, including its hidden state, so only a folder made here gets
// the hidden attribute. mkpath also makes any missing parents.
void createFolder(const QString& path, bool hidden) {
    if (QFileInfo(path).isDir())
        return;
    QDir().mkpath(path);
    if (hidden)
        HiddenAttribute::setHidden(path);
}

} // namespace

// system stays visible, while notes and bible are hidden, but only when this call creates them.
void CreateAtStart(const QString& programFolder) {
    createFolder(Paths::resolve(programFolder, QStringLiteral("system")), false);
    createFolder(Paths::resolve(programFolder, QStringLiteral("notes")), true);
    createFolder(Paths::resolve(programFolder, QStringLiteral("bible")), true);
}

// The lines carry no endings; line endings are left to TextFile::writeLines. Two tags are split
// across lines, and HTML reads that break as whitespace inside the tag.
QStringList FrameTemplate() {
    return {QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral("<title>Поисковая страница Библии</title>"),
            QStringLiteral("</head>"),
            QStringLiteral("<frameset rows=\"65%,*\">"),
            QStringLiteral(" <frame name=\"top\" src=\"Синодальный/00.htm\" target=\"bottom\">"),
            QStringLiteral(" <frame name=\"bottom\" src=\"bottom.htm\" target=\"top\" "),
            QStringLiteral("scrolling=\"auto\">"),
            QStringLiteral(" <noframes>"),
            QStringLiteral(" <body>"),
            QStringLiteral(" <p>Эта страница использует рамки, однако ваш обозреватель их не "),
            QStringLiteral("поддерживает.</p>"),
            QStringLiteral(" </body>"),
            QStringLiteral(" </noframes>"),
            QStringLiteral("</frameset>"),
            QStringLiteral("</html>")};
}

QStringList BottomTemplate() {
    InitShellResources();
    QFile f(QStringLiteral(":/templates/bottom.htm"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Splitting on LF and then chopping a trailing CR reads both line-ending styles. For example,
    // "a\r\nb\r\n" gives "a", "b" and "", and the loop below drops the last one. A resource that
    // cannot be opened gives an empty list.
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// When the resource cannot be read, bottom.htm is still written, with no lines.
void WriteBibleFramePages(const QString& programFolder) {
    const QString bible = Paths::resolve(programFolder, QStringLiteral("bible"));
    TextFile::writeLines(bible + QStringLiteral("/frame.htm"), FrameTemplate());
    TextFile::writeLines(bible + QStringLiteral("/bottom.htm"), BottomTemplate());
}

QStringList LoadList(const QString& programFolder, const QString& fileName) {
    return TextFile::readLinesIfExists(
        Paths::resolve(programFolder, QStringLiteral("system/") + fileName));
}

void SaveList(const QString& programFolder, const QString& fileName, const QStringList& items,
              bool onlyWhenNotEmpty) {
    // Without onlyWhenNotEmpty, an empty list is still written over the old file.
    if (onlyWhenNotEmpty && items.isEmpty())
        return;
    TextFile::writeLines(Paths::resolve(programFolder, QStringLiteral("system/") + fileName),
                         items);
}

} // namespace WorkingFolders
