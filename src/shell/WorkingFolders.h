#pragma once

#include <QString>
#include <QStringList>

// The program's working folders beside the executable and the files start-up rewrites.
// Registers the shell's built-in resources (templates, the About picture); safe to call again.
void InitShellResources();

namespace WorkingFolders {

// Creates system (plain), notes and bible (hidden) when missing. An existing "Bible" folder
// counts as bible.
void CreateAtStart(const QString& programFolder);
// Rewrites Bible/frame.htm and Bible/bottom.htm from the built-in templates (1251, CR LF).
// Throws IoError when they cannot be written.
void WriteBibleFramePages(const QString& programFolder);
QStringList FrameTemplate();
QStringList BottomTemplate();

// The remembered lists of system/: loaded when present.
QStringList LoadList(const QString& programFolder, const QString& fileName);
// Saves a list; with onlyWhenNotEmpty an empty list leaves the old file as it is.
void SaveList(const QString& programFolder, const QString& fileName, const QStringList& items,
              bool onlyWhenNotEmpty);

} // namespace WorkingFolders
