#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QStyle>

class QLabel;
class QVBoxLayout;
class QWidget;

// The pictures of the window's buttons and title strips, drawn once.
namespace Pictures {
// The bottom buttons: normal, active and hover.
const QPixmap& buttonNormal();
const QPixmap& buttonActive();
const QPixmap& buttonHover();
// The small picture of a label button (the search strip's "Найти"): normal and pressed.
QPixmap smallNormal();
QPixmap smallPressed();
} // namespace Pictures

// The title strip of a workspace, as a label named `name` with the caption.
QLabel* TitleStrip(const char* name, const QString& caption, QWidget* parent);

// A vertical layout without margins or spacing for a panel's column of controls.
QVBoxLayout* PanelColumn(QWidget* panel);

class QComboBox;
class QMenu;
class QToolBar;
class QAction;
class QPlainTextEdit;
class QPalette;
class QColor;

// A toolbar button with a standard picture, named as the program's commands cite it; its
// caption is also its hint.
QAction* ToolAction(QToolBar* bar, const char* name, const QString& caption,
                    QStyle::StandardPixmap icon);
// The same with the desktop theme's picture `theme`, the standard picture where it has none.
QAction* ToolAction(QToolBar* bar, const char* name, const QString& caption, const char* theme,
                    QStyle::StandardPixmap fallback);

// A menu item named as the program's commands cite it.
QAction* MenuItem(QMenu* menu, const char* name, const QString& caption);

// The items of a combo, in order.
QStringList ComboItems(const QComboBox* combo);
// Gives a combo new items, keeping the typed text and sending no signals.
void SetComboItems(QComboBox* combo, const QStringList& items);

// A colour of the settings file: 0x00BBGGRR, or a system colour (top bit set, its index in the
// low byte) taken from the palette.
QColor WindowsColor(int value, const QPalette& palette);
// A colour as the settings file stores it (0x00BBGGRR).
int WindowsColorValue(const QColor& color);

// The look of a text area from the settings file; the background is set only when asked for.
struct TextLook {
    QString family;
    int size = 14;
    bool italic = false;
    bool bold = false;
    int textColor = 0;
    bool setBackground = false;
    int background = 0;
};
void ApplyTextLook(QPlainTextEdit* edit, const TextLook& look);

struct LpSettings;
// The look of the notes text (also given to the shelf's note) and of the editor text.
TextLook NotesTextLook(const LpSettings& settings);
TextLook EditorTextLook(const LpSettings& settings);

struct DateLine;
// Shows the date line in a label; on a Saturday the label turns blue and stays blue.
void ShowDateLine(QLabel* label, const DateLine& line);
