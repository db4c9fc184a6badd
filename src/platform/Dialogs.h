#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

// Every message box and common dialog of the program goes through this interface: QtDialogs
// shows real ones, tests use ScriptedDialogs, which records what was asked and answers from a
// script. The title of every box is "Dedeved-5".
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel, Ok };

    virtual ~Dialogs() = default;

    // InfoBox and WarningBox: OK button, information or warning icon.
    virtual void info(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    // The platform's plain message box with the application title (start-up refusal).
    virtual void plain(const QString& title, const QString& text) = 0;
    // Warning icon, Yes/No/Cancel.
    virtual Answer questionYesNoCancel(const QString& text) = 0;
    // Warning icon, OK/Cancel with Cancel the default button; true for OK.
    virtual bool questionOkCancel(const QString& text) = 0;

    // Filters in the Windows form "Caption|*.htm,*.html|Все файлы|*.*"; filterIndex counts
    // from 1. An empty result means cancelled.
    virtual QString openFile(const QString& filter, int filterIndex, const QString& folder) = 0;
    virtual QString saveFile(const QString& filter, const QString& defaultExt,
                             const QString& folder) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& folder) = 0;
    // One-line input; ok is false when cancelled.
    virtual QString inputLine(const QString& title, const QString& prompt, const QString& preset,
                              bool* ok) = 0;
    virtual bool chooseFont(QFont& font, QColor& color) = 0;
    virtual bool chooseColor(QColor& color) = 0;
};
