/*
 * Declares QtDialogs, the Dialogs implementation that shows Qt boxes. Its parent widget is held as
 * a bare pointer, so the object can be made before the main window exists and attached to it later
 * through setParent(). qtFilters() is static and public, so filter strings can be converted
 * without showing a dialog.
 */
#pragma once

#include "Dialogs.h"

class QWidget;

// Real dialogs, parented to the main window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void info(const QString& text) override;
    void warning(const QString& text) override;
    void plain(const QString& title, const QString& text) override;
    Answer questionYesNoCancel(const QString& text) override;
    bool questionOkCancel(const QString& text) override;
    QString openFile(const QString& filter, int filterIndex, const QString& folder) override;
    QString saveFile(const QString& filter, const QString& defaultExt,
                     const QString& folder) override;
    QString chooseFolder(const QString& caption, const QString& folder) override;
    QString inputLine(const QString& title, const QString& prompt, const QString& preset,
                      bool* ok) override;
    bool chooseFont(QFont& font, QColor& color) override;
    bool chooseColor(QColor& color) override;

    // "Caption|*.htm,*.html|Все файлы|*.*" -> Qt name filters.
    static QStringList qtFilters(const QString& windowsFilter);

private:
    // Not owned; when null, boxes and dialogs open with no parent window.
    QWidget* parent_;
};
