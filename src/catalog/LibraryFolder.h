#pragma once

#include <QString>

// Which folder is the library: the one named on the command line; else the program's own
// folder when it holds catalog folders (a library that carries the program, as on Windows);
// else the library used last; else the user is asked.
namespace LibraryFolder {

enum class Source { Argument, ProgramFolder, Remembered, Ask };

struct Choice {
    Source source = Source::Ask;
    QString folder; // empty for Ask
};

// A folder holds a library when at least one of its folders is named as a catalog.
bool HoldsCatalogs(const QString& folder);

Choice Choose(const QString& argument, const QString& programFolder, const QString& remembered);

// Empty when the folder can be used as the library; otherwise the message that says why not.
QString Problem(const QString& folder);

// The library used last, kept in a small settings file of the user's (empty when none).
QString Remembered(const QString& configFile);
void Remember(const QString& configFile, const QString& folder);
// The user's settings file of the program: $XDG_CONFIG_HOME/dedeved/dedeved.conf.
QString UserConfigFile();

} // namespace LibraryFolder
