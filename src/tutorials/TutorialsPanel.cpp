/*
 * Builds the tutorials panel: a toolbar over a splitter, with the list of study pages on the left
 * and the web view on the right. The list is read from system/Lp.ini in deferredStart and written
 * back, with the other settings, after every add or delete. The tree is the only in-memory copy,
 * and rows reads it back. Navigation events from the view record the current page address, which
 * the add button turns into a row; command-state events enable the back and forward buttons.
 */
#include "TutorialsPanel.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "PanelKit.h"
#include "TextFile.h"
#include "WebView.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The web site of the book collection: a public library of Christian classics.
const QString kLibrarySite = QStringLiteral("https://www.ccel.org/");

// The hint serves as both the action's text and its tooltip, and the icon is the style's standard
// one.
QAction* tool(QToolBar* bar, const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    QAction* a = bar->addAction(bar->style()->standardIcon(icon), hint);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    return a;
}

QLabel* headerLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("  Управление"), parent);
    label->setObjectName(QLatin1String(name));
    // Plain text, so the caption is never read as markup. Both header labels share this look.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(22);
    label->setStyleSheet(QStringLiteral(
        "QLabel{color:navy;font-weight:bold;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    return label;
}

} // namespace

TutorialsPanel::TutorialsPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanTutorials"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Tut1PlanIm", QStringLiteral("  Учебники"), this));

    ToolBar8 = new QToolBar(this);
    ToolBar8->setObjectName(QStringLiteral("ToolBar8"));
    ToolBar8->setIconSize(QSize(20, 20));
    ToolButton6 =
        tool(ToolBar8, "ToolButton6", QStringLiteral("Открыть"), QStyle::SP_DialogOpenButton);
    Tb506 = tool(ToolBar8, "Tb506", QStringLiteral("Обновить"), QStyle::SP_BrowserReload);
    ToolButton17 =
        tool(ToolBar8, "ToolButton17", QStringLiteral("Редактировать в текстовом редакторе"),
             QStyle::SP_FileDialogInfoView);
    TutFind = tool(ToolBar8, "TutFind", QStringLiteral("Найти на странице"),
                   QStyle::SP_FileDialogContentsView);
    ToolBar8->addSeparator();
    ToolButton24 =
        tool(ToolBar8, "ToolButton24", QStringLiteral("Добавить открытую страницу в список"),
             QStyle::SP_FileDialogNewFolder);
    ToolBar8->addSeparator();
    Tb507 = tool(ToolBar8, "Tb507", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    ToolButton15 =
        tool(ToolBar8, "ToolButton15", QStringLiteral("Справка"), QStyle::SP_DialogHelpButton);
    Tb509 = tool(ToolBar8, "Tb509", QStringLiteral("Вперёд"), QStyle::SP_ArrowForward);
    // A button without a hint: a screen reader names it by where it leads.
    ToolButton26 = ToolBar8->addAction(style()->standardIcon(QStyle::SP_DriveNetIcon),
                                       QStringLiteral("Библиотека христианской классики"));
    ToolButton26->setObjectName(QStringLiteral("ToolButton26"));
    ToolButton26->setToolTip(QString());
    // Checkable, so one button toggles between two states; see its triggered handler below.
    ToolButton26->setCheckable(true);
    // Back and forward start disabled until CommandStateChange enables them.
    Tb507->setEnabled(false);
    Tb509->setEnabled(false);
    column->addWidget(ToolBar8);

    auto* split = new QSplitter(Qt::Horizontal, this);
    PanelTutL = new QWidget(split);
    PanelTutL->setObjectName(QStringLiteral("PanelTutL"));
    auto* left = PanelColumn(PanelTutL);
    Label11 = headerLabel("Label11", PanelTutL);
    left->addWidget(Label11);
    ListView2 = new QTreeWidget(PanelTutL);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderLabels({QStringLiteral("Книга"), QStringLiteral("Путь")});
    // Column 1 holds the path, hidden; rows and ListView2Click read it back.
    ListView2->setColumnHidden(1, true);
    ListView2->setRootIsDecorated(false);
    // Several rows can be chosen at once, and DelItemClick removes all of them.
    ListView2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView2->setAccessibleName(QStringLiteral("Учебники"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(ListView2, 1);
    auto* right = new QWidget(split);
    auto* rightColumn = PanelColumn(right);
    TutLabel = headerLabel("TutLabel", right);
    rightColumn->addWidget(TutLabel);
    WB5 = new WebView(right);
    WB5->setObjectName(QStringLiteral("WB5"));
    WB5->setAccessibleName(QStringLiteral("Учебники"));
    rightColumn->addWidget(WB5, 1);
    split->addWidget(PanelTutL);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 900});
    column->addWidget(split, 1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    DelItem = MenuItem(PopupMenu2, "DelItem", QStringLiteral("Удалить строку"));

    connect(ToolButton6, &QAction::triggered, this, command([this] { ToolButton6Click(); }));
    connect(Tb506, &QAction::triggered, this, [this] { Tb506Click(); });
    connect(ToolButton17, &QAction::triggered, this, [this] {
        // The selection comes from WebView::lastCompleted, which may be null; in that case an
        // empty selection is sent with the address.
        const WebView* doc = WebView::lastCompleted();
        Q_EMIT editRequested(st.WB5Address, doc ? doc->SelectedText() : QString());
    });
    connect(TutFind, &QAction::triggered, this, [this] { WB5->ShowFindDialog(); });
    connect(ToolButton24, &QAction::triggered, this, command([this] { AddButtonClick(); }));
    connect(Tb507, &QAction::triggered, this, [this] { WB5->GoBack(); });
    connect(Tb509, &QAction::triggered, this, [this] { WB5->GoForward(); });
    connect(ToolButton15, &QAction::triggered, this,
            [this] { showPage(WB5, QStringLiteral("help/ZodaduRedu.htm")); });
    // Each press and each release navigates to the library site. Pressing hides the list, and
    // releasing shows it again.
    connect(ToolButton26, &QAction::triggered, this, [this](bool down) {
        WB5->Navigate(kLibrarySite);
        PanelTutL->setVisible(!down);
    });
    connect(ListView2, &QTreeWidget::itemClicked, this, [this] { ListView2Click(); });
    connect(ListView2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(ListView2->viewport()->mapToGlobal(p)); });
    connect(DelItem, &QAction::triggered, this, command([this] { DelItemClick(); }));

    connect(WB5, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        // Only addresses ending in m or l, such as .htm or .html, are recorded, so a .pdf leaves
        // the previous address in place for the add button.
        if (url.endsWith(u'm') || url.endsWith(u'l')) {
            st.CurrentPageAddress = url;
            st.WB5Address = url;
        }
    });
    connect(WB5, &WebView::DownloadComplete, this, [this] {
        const QString title = WB5->Title();
        // Falls back to LocationName when the page has no title.
        TutLabel->setText(QStringLiteral("  ") + (title.isEmpty() ? WB5->LocationName() : title));
        if (WB5->HasDocument())
            WB5->Focus();
    });
    connect(WB5, &WebView::CommandStateChange, this, [this](int cmd, bool enabled) {
        // Command 1 drives the forward button and command 2 the back button.
        if (cmd == 1)
            Tb509->setEnabled(enabled);
        else if (cmd == 2)
            Tb507->setEnabled(enabled);
    });
}

void TutorialsPanel::deferredStart() {
    // The list is loaded through step, and the help page is requested straight after.
    step([this] {
        showRows(TutorialList::read(IniFile(st.path(QStringLiteral("system/Lp.ini")))));
    });
    showPage(WB5, QStringLiteral("help/ZodaduRedu.htm"));
}

QList<TutorialRow> TutorialsPanel::rows() const {
    QList<TutorialRow> out;
    // Rows come back in tree order, which is insertion order because sorting is never enabled on
    // this tree.
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView2->topLevelItem(i);
        out.append({item->text(0), item->text(1)});
    }
    return out;
}

void TutorialsPanel::showRows(const QList<TutorialRow>& rows) {
    // Clears first, so the tree shows exactly the given rows.
    ListView2->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const TutorialRow& row : rows) {
        auto* item = new QTreeWidgetItem(ListView2, {row.caption, row.path});
        item->setIcon(0, icon);
    }
}

void TutorialsPanel::SaveTutorialList() {
    // One atomic write of the whole file: [Panels] and [Param] as they stand, then [Ap]. A
    // program stopped before its close keeps every setting.
    IniFile ini(st.path(QStringLiteral("system/Lp.ini")));
    st.settings.write(ini);
    TutorialList::write(ini, rows());
    ini.save();
}

void TutorialsPanel::AddButtonClick() {
    const QString address = st.CurrentPageAddress;
    // Only a local file that exists can be added, and its caption comes from its bytes. A caption
    // already listed stops here, leaving both the tree and the file unchanged.
    if (address.isEmpty() || !QFileInfo(address).isFile())
        return;
    const TutorialRow row{TutorialList::pageTitle(TextFile::readBytes(address), address), address};
    QList<TutorialRow> list = rows();
    if (!TutorialList::add(list, row))
        return;
    showRows(list);
    SaveTutorialList();
}

void TutorialsPanel::DelItemClick() {
    const QList<QTreeWidgetItem*> chosen = ListView2->selectedItems();
    if (chosen.isEmpty())
        return;
    // Deleting the items removes them from the tree, so rows() no longer sees them when saving.
    qDeleteAll(chosen);
    SaveTutorialList();
}

void TutorialsPanel::ListView2Click() {
    const QTreeWidgetItem* item = ListView2->currentItem();
    // Both checks are needed, because a ctrl-click that deselects a row still leaves it current. A
    // path that is not an existing file is ignored.
    if (!item || !item->isSelected())
        return;
    const QString path = item->text(1);
    if (QFileInfo(path).isFile())
        WB5->Navigate(path);
}

void TutorialsPanel::ToolButton6Click() {
    const QString file =
        dlg.openFile(QStringLiteral("Web-страницы|*.htm,*.html|Все файлы|*.*"), 1, st.LibraryRoot);
    // The dialog opens in the library root, and an empty name leaves the view as it is.
    if (!file.isEmpty())
        WB5->Navigate(file);
}

void TutorialsPanel::Tb506Click() {
    // Does nothing without a document; otherwise it reloads and then sets the body style.
    if (!WB5->HasDocument())
        return;
    WB5->Refresh();
    WB5->SetBodyStyle(QString(), QStringLiteral("#ffffff"), QStringLiteral("#f1f1f1"),
                      QStringLiteral("#cccccc"));
}
