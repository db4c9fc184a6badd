/*
 * Builds the themes panel: a close label, the list of stored themes, and three labels that act as
 * buttons, all routed through eventFilter. The working theme's mark is a bool in Qt::UserRole of
 * each row, written by setMark and read by markedRow, so at most one row is marked. Clicking a row
 * marks it and copies that stored theme into the working theme; the section button copies the
 * current section's theme instead and clears the mark. The two apply buttons need a mark before
 * they copy the working theme out. Each load ends by asking for the test page again.
 */
#include "ThemesPart.h"

#include "AppState.h"
#include "CatalogNavigator.h"
#include "Dialogs.h"
#include "ThemeStore.h"
#include "WaitCursor.h"

#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// %1 takes the text colour: navy at rest, red while the mouse is over the label. The pressed look
// reverses the gradient.
const QString kNormalLook = QStringLiteral(
    "QLabel{color:%1;font-weight:bold;border:1px solid #b9a77c;border-radius:3px;"
    "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #fbf6e6,stop:1 #e3d7b5);}");
const QString kPressedLook = QStringLiteral(
    "QLabel{color:%1;font-weight:bold;border:1px solid #8a7a52;border-radius:3px;"
    "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #d8c9a0,stop:1 #f3ecd6);}");

} // namespace

ThemesPart::ThemesPart(AppState& state, Dialogs& dialogs, CatalogNavigator* navigator,
                       QWidget* parent)
    : QWidget(parent), st(state), dlg(dialogs), nav(navigator) {
    setMinimumWidth(170);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 3, 3);
    column->setSpacing(3);
    // The close label keeps one fixed style; eventFilter only turns its mouse release into
    // closeRequested.
    ImageExpClose = new QLabel(QStringLiteral("  Темы оформления  ✕"), this);
    ImageExpClose->setObjectName(QStringLiteral("ImageExpClose"));
    ImageExpClose->setToolTip(QStringLiteral("Закрыть"));
    ImageExpClose->setMinimumHeight(22);
    ImageExpClose->setCursor(Qt::PointingHandCursor);
    ImageExpClose->setStyleSheet(QStringLiteral(
        "QLabel{color:navy;font-weight:bold;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    ImageExpClose->installEventFilter(this);
    column->addWidget(ImageExpClose);

    ListView7 = new QTreeWidget(this);
    ListView7->setObjectName(QStringLiteral("ListView7"));
    ListView7->setAccessibleName(QStringLiteral("Темы"));
    ListView7->setHeaderLabels({QStringLiteral("Тема")});
    ListView7->setColumnWidth(0, 150);
    ListView7->setRootIsDecorated(false);
    // Sorting is on, so rows stay in ascending name order whatever order they are added in.
    ListView7->setSortingEnabled(true);
    ListView7->sortByColumn(0, Qt::AscendingOrder);
    column->addWidget(ListView7, 1);
    connect(ListView7, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListView7Click(item); });

    LoadTheme = labelButton("LoadTheme", QStringLiteral("  Тема раздела"));
    SaveTheme = labelButton("SaveTheme", QStringLiteral("  Применить к разделу"));
    SaveThemeAll = labelButton("SaveThemeAll", QStringLiteral("  Применить к каталогу"));
    for (QLabel* l : {LoadTheme, SaveTheme, SaveThemeAll})
        column->addWidget(l);
}

// The installed event filter makes the label act as a button: it restyles the label and dispatches
// its release.
QLabel* ThemesPart::labelButton(const char* name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(QLatin1String(name));
    l->setMinimumHeight(24);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(kNormalLook.arg(QStringLiteral("navy")));
    l->installEventFilter(this);
    return l;
}

// The system folder is joined with no separator, here and in ListView7Click, so these paths rely
// on it ending with one.
QString ThemesPart::testPage() const {
    return st.systemFolder() + QStringLiteral("themes.htm");
}

// Every path returns the base filter's result, so the labels still receive their own events.
// Objects that are not labels pass straight through.
bool ThemesPart::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label)
        return QWidget::eventFilter(watched, event);
    if (label == ImageExpClose) {
        if (event->type() == QEvent::MouseButtonRelease)
            Q_EMIT closeRequested();
        return QWidget::eventFilter(watched, event);
    }
    // Read before the switch, so press and release choose red or navy by where the mouse is at
    // that moment.
    const bool over = label->underMouse();
    switch (event->type()) {
    case QEvent::Enter:
        label->setStyleSheet(kNormalLook.arg(QStringLiteral("red")));
        break;
    case QEvent::Leave:
        label->setStyleSheet(kNormalLook.arg(QStringLiteral("navy")));
        break;
    case QEvent::MouseButtonPress:
        label->setStyleSheet(
            kPressedLook.arg(over ? QStringLiteral("red") : QStringLiteral("navy")));
        break;
    case QEvent::MouseButtonRelease:
        label->setStyleSheet(
            kNormalLook.arg(over ? QStringLiteral("red") : QStringLiteral("navy")));
        if (label == LoadTheme)
            LoadThemeClick();
        else if (label == SaveTheme)
            SaveThemeClick();
        else if (label == SaveThemeAll)
            SaveThemeAllClick();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ThemesPart::FillThemeList() {
    // Updates are off while rebuilding so the tree repaints once. Every new row starts unmarked,
    // so a refill also drops the mark.
    ListView7->setUpdatesEnabled(false);
    ListView7->clear();
    const QIcon theme = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString& name : ThemeStore::entries(st.systemFolder())) {
        auto* row = new QTreeWidgetItem(ListView7, {name});
        row->setIcon(0, theme);
        row->setData(0, Qt::UserRole, false);
    }
    ListView7->setUpdatesEnabled(true);
}

QTreeWidgetItem* ThemesPart::markedRow() const {
    // Returns the first marked row found.
    for (int i = 0; i < ListView7->topLevelItemCount(); ++i)
        if (ListView7->topLevelItem(i)->data(0, Qt::UserRole).toBool())
            return ListView7->topLevelItem(i);
    return nullptr;
}

void ThemesPart::setMark(QTreeWidgetItem* marked) {
    // Passing nullptr clears every mark; otherwise exactly the given row gets the mark and the
    // working icon.
    const QIcon theme = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon working = style()->standardIcon(QStyle::SP_DialogApplyButton);
    for (int i = 0; i < ListView7->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ListView7->topLevelItem(i);
        row->setData(0, Qt::UserRole, row == marked);
        row->setIcon(0, row == marked ? working : theme);
    }
}

void ThemesPart::ListView7Click(QTreeWidgetItem* item) {
    if (!item)
        return;
    // Loads system/themes/<row text> into the working theme. The selection is cleared because the
    // icon, not the selection, shows which theme is working.
    setMark(item);
    ListView7->clearSelection();
    ThemeStore::loadIntoWorking(st.systemFolder(),
                                st.systemFolder() + QStringLiteral("themes/") + item->text(0));
    Q_EMIT testPageRequested(testPage());
}

void ThemesPart::LoadThemeClick() {
    if (!nav->sectionSelected()) {
        dlg.warning(
            QStringLiteral("Не определён раздел!\r\nВыберите раздел для отображения его темы."));
        return;
    }
    // The mark is cleared because the working theme now comes from the section, not from a stored
    // theme.
    setMark(nullptr);
    ThemeStore::loadIntoWorking(st.systemFolder(), st.CurrentSection);
    Q_EMIT testPageRequested(testPage());
}

void ThemesPart::SaveThemeClick() {
    if (!nav->sectionSelected()) {
        dlg.warning(QStringLiteral("Не определён раздел!\r\nВыберите раздел для установки темы."));
        return;
    }
    QTreeWidgetItem* row = markedRow();
    if (!row) {
        dlg.warning(QStringLiteral("Не выбрана тема!\r\nВыберите тему для раздела."));
        return;
    }
    // What is copied is the working theme; the marked row only supplies the theme name for the
    // message.
    ThemeStore::applyTo(st.systemFolder(), st.CurrentSection);
    dlg.info(ThemeStore::sectionDoneMessage(nav->sectionName(), row->text(0)));
    ListView7->clearSelection();
}

void ThemesPart::SaveThemeAllClick() {
    // Unlike SaveThemeClick, no section check is made, and an empty catalog path ends silently
    // with no message.
    QTreeWidgetItem* row = markedRow();
    if (!row) {
        dlg.warning(QStringLiteral("Не выбрана тема!\r\nВыберите тему для каталога."));
        return;
    }
    const QString catalog = nav->catalogPath();
    if (catalog.isEmpty())
        return;
    {
        // The wait cursor lives in this inner block, so it is gone before the message box opens.
        // After the copies, theme folders across the whole library are hidden, not only those in
        // this catalog.
        const WaitCursor wait;
        for (const QString& folder : ThemeStore::catalogFolders(catalog))
            ThemeStore::applyTo(st.systemFolder(), folder);
        ThemeStore::hideThemeFolders(st.LibraryRoot);
    }
    // dirName gives the catalog's last path component for the message.
    dlg.info(ThemeStore::catalogDoneMessage(QDir(catalog).dirName(), row->text(0)));
    ListView7->clearSelection();
}
