/*
 * Shared helpers for the panels: button pictures, title strips, zero-margin columns, named toolbar
 * actions and menu items, combo item lists, the settings file's packed colours, text-area looks
 * and the date label. The three button pictures are drawn on first use into function-local statics
 * and returned by reference from then on, while the small pictures are scaled copies of them.
 * ApplyTextLook resolves colours through WindowsColor, which reads system colours from the palette
 * it is given.
 */
#include "PanelKit.h"

#include "DateLine.h"
#include "LpSettings.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Fills the whole pixmap with a vertical gradient, so its uninitialised content never shows, then
// draws a one-pixel outline. The rectangle is shrunk by one because drawRect covers its right and
// bottom edges too. For 110×34 the outline runs over pixels 0..109 and 0..33.
QPixmap gradient(QSize size, QColor top, QColor bottom, QColor border) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    p.setPen(border);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return pm;
}

// The size of all three bottom-button pictures, and the source that smallNormal and smallPressed
// scale down.
const QSize kButton(110, 34);

} // namespace

// Drawn once, at the first call, which must come after the QGuiApplication exists because a
// QPixmap needs it. Later calls return the same pixmap.
const QPixmap& Pictures::buttonNormal() {
    static const QPixmap pm = gradient(kButton, QColor(0xf4, 0xee, 0xdc), QColor(0xd9, 0xcc, 0xa6),
                                       QColor(0xa8, 0x98, 0x70));
    return pm;
}

const QPixmap& Pictures::buttonActive() {
    static const QPixmap pm = gradient(kButton, QColor(0xf9, 0xd9, 0x8c), QColor(0xd8, 0xa3, 0x3c),
                                       QColor(0x9c, 0x6c, 0x14));
    return pm;
}

const QPixmap& Pictures::buttonHover() {
    static const QPixmap pm = gradient(kButton, QColor(0x8a, 0xa6, 0xd6), QColor(0x3f, 0x5f, 0x9c),
                                       QColor(0x24, 0x3c, 0x70));
    return pm;
}

// Returns a fresh 20×20 copy on each call; the default scaling ignores the aspect ratio, so the
// 110×34 picture is squeezed.
QPixmap Pictures::smallNormal() {
    return buttonNormal().scaled(20, 20);
}

QPixmap Pictures::smallPressed() {
    return buttonActive().scaled(20, 20);
}

QLabel* TitleStrip(const char* name, const QString& caption, QWidget* parent) {
    auto* strip = new QLabel(caption, parent);
    strip->setObjectName(QLatin1String(name));
    strip->setMinimumHeight(24);
    strip->setStyleSheet(QStringLiteral(
        "QLabel{font-weight:bold;color:#5a3d0c;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e0d2ab);"
        "border-bottom:1px solid #c8b88c;}"));
    return strip;
}

QVBoxLayout* PanelColumn(QWidget* panel) {
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

namespace {

QAction* namedToolAction(QToolBar* bar, const char* name, const QString& caption,
                         const QIcon& icon) {
    auto* a = bar->addAction(icon, caption);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(caption);
    return a;
}

} // namespace

QAction* ToolAction(QToolBar* bar, const char* name, const QString& caption,
                    QStyle::StandardPixmap icon) {
    return namedToolAction(bar, name, caption, bar->style()->standardIcon(icon));
}

// QIcon::fromTheme returns the standard icon when the desktop theme has no picture named `theme`.
QAction* ToolAction(QToolBar* bar, const char* name, const QString& caption, const char* theme,
                    QStyle::StandardPixmap fallback) {
    return namedToolAction(
        bar, name, caption,
        QIcon::fromTheme(QLatin1String(theme), bar->style()->standardIcon(fallback)));
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// An empty combo gives an empty list.
QStringList ComboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// The text is read before clear(), which empties it, and is put back afterwards. The blocker mutes
// the combo's signals until the function returns, so the clear and refill send no index or text
// changes.
void SetComboItems(QComboBox* combo, const QStringList& items) {
    const QSignalBlocker block(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

// Red goes in the low byte and alpha is dropped. For example, QColor(0x12, 0x34, 0x56) becomes
// 0x563412.
int WindowsColorValue(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// A non-negative value is unpacked byte by byte, so 0x563412 gives red 0x12, green 0x34 and blue
// 0x56. A negative value picks a palette role by its low byte, read from the palette's current
// colour group.
QColor WindowsColor(int value, const QPalette& pal) {
    if (value >= 0)
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    switch (value & 0xFF) {
    case 5: // window background
        return pal.color(QPalette::Base);
    case 13: // highlight
        return pal.color(QPalette::Highlight);
    case 14: // highlighted text
        return pal.color(QPalette::HighlightedText);
    case 15: // button face
        return pal.color(QPalette::Button);
    case 18: // button text
        return pal.color(QPalette::ButtonText);
    default: // window text (8) and the rest
        return pal.color(QPalette::WindowText);
    }
}

void ApplyTextLook(QPlainTextEdit* edit, const TextLook& look) {
    QPalette pal = edit->palette();
    // The colours of an enabled edit, also when it is disabled now (the shelf's note).
    pal.setCurrentColorGroup(QPalette::Active);
    if (look.setBackground)
        pal.setColor(QPalette::Base, WindowsColor(look.background, pal));
    pal.setColor(QPalette::Text, WindowsColor(look.textColor, pal));
    edit->setPalette(pal);
    // The size is a point size.
    QFont font(look.family, look.size);
    font.setItalic(look.italic);
    font.setBold(look.bold);
    edit->setFont(font);
}

// Only the notes look sets a background, taken from Color2. The editor's look keeps the palette's
// own background.
TextLook NotesTextLook(const LpSettings& s) {
    return TextLook{s.Font21, s.Font23, s.Font24, s.Font25, s.Font22, true, s.Color2};
}

TextLook EditorTextLook(const LpSettings& s) {
    return TextLook{s.Font28, s.Font30, s.Font26, s.Font27, s.Font29, false, 0};
}

void ShowDateLine(QLabel* label, const DateLine& line) {
    label->setText(line.line);
    // Nothing clears this stylesheet, so a label stays blue after Saturday has passed.
    if (line.saturday)
        label->setStyleSheet(QStringLiteral("color:#0000FF;"));
}
