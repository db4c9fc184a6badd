#include "BookPanel.h"

#include "AppState.h"
#include "BookTableModel.h"
#include "Dialogs.h"
#include "FolderTree.h"
#include "WebView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QAction* toolAction(QToolBar* bar, const char* name, const QString& caption,
                    QStyle::StandardPixmap icon) {
    auto* a = bar->addAction(bar->style()->standardIcon(icon), caption);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(caption);
    return a;
}

QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

BookPanel::BookPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), st(state), dlg(dialogs) {
    setObjectName(QStringLiteral("PanBook"));
    buildLayout();
    setUpNavigationCombos();
    connectViews();
}

void BookPanel::buildLayout() {
    // Left panel: the search strip over the catalog and section trees.
    PanL = new QWidget(this);
    PanL->setObjectName(QStringLiteral("PanL"));
    auto* left = new QVBoxLayout(PanL);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);

    PanelPos = new QWidget(PanL);
    PanelPos->setObjectName(QStringLiteral("PanelPos"));
    auto* pos = new QGridLayout(PanelPos);
    pos->setContentsMargins(4, 4, 4, 4);
    PosImage = named(new QLabel(PanelPos), "PosImage");
    PosImage->setFixedSize(20, 20);
    PosImage->setScaledContents(true);
    PosEdit = new QComboBox(PanelPos);
    PosEdit->setObjectName(QStringLiteral("PosEdit"));
    PosEdit->setEditable(true);
    PosEdit->setInsertPolicy(QComboBox::NoInsert);
    PosEdit->setMaxVisibleItems(10);
    PosEdit->setToolTip(QStringLiteral("Введите текст для поиска"));
    PosEdit->setAccessibleName(QStringLiteral("Введите текст для поиска"));
    PosEdit->installEventFilter(this);
    PosEdit->lineEdit()->installEventFilter(this);
    PosPart = named(new QLabel(QStringLiteral("Найти"), PanelPos), "PosPart");
    PosPart->setAccessibleName(QStringLiteral("Найти"));
    PosPart->setCursor(Qt::PointingHandCursor);
    PosPart->setStyleSheet(QStringLiteral("QLabel{color:navy;font-weight:bold;}"
                                          "QLabel:hover{color:red;}"));
    PosPart->installEventFilter(this);
    Check01 = new QCheckBox(QStringLiteral("С учётом регистра"), PanelPos);
    Check01->setObjectName(QStringLiteral("Check01"));
    Check01->setToolTip(QStringLiteral("Измените условия поиска"));
    Check02 = new QCheckBox(QStringLiteral("Слово целиком"), PanelPos);
    Check02->setObjectName(QStringLiteral("Check02"));
    Check02->setToolTip(QStringLiteral("Измените условия поиска"));
    PosInfo = named(new QLabel(PanelPos), "PosInfo");
    PosInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PosInfo->setAccessibleName(QStringLiteral("Количество найденных употреблений"));
    pos->addWidget(PosImage, 0, 0);
    pos->addWidget(PosEdit, 0, 1);
    pos->addWidget(PosPart, 0, 2);
    pos->addWidget(Check01, 1, 1);
    pos->addWidget(PosInfo, 1, 2);
    pos->addWidget(Check02, 2, 1);
    pos->setColumnStretch(1, 1);
    left->addWidget(PanelPos);

    auto* trees = new QSplitter(Qt::Vertical, PanL);
    ShellTreeView1 = new FolderTree(trees);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setAccessibleName(QStringLiteral("Каталоги"));
    ShellTreeView2 = new FolderTree(trees);
    ShellTreeView2->setObjectName(QStringLiteral("ShellTreeView2"));
    ShellTreeView2->setAccessibleName(QStringLiteral("Разделы"));
    ShellTreeView2->setContextMenuPolicy(Qt::CustomContextMenu);
    trees->addWidget(ShellTreeView1);
    trees->addWidget(ShellTreeView2);
    trees->setStretchFactor(0, 1);
    trees->setStretchFactor(1, 2);
    left->addWidget(trees, 1);

    // Right side: toolbar, combo strip, header label, table over the views.
    auto* right = new QWidget(this);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);

    CoolBar1 = new QToolBar(right);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setIconSize(QSize(20, 20));
    TB105 = toolAction(CoolBar1, "TB105", QStringLiteral("Панель навигации"),
                       QStyle::SP_FileDialogListView);
    TB105->setCheckable(true);
    TB105->setChecked(true);
    ToolButton5 = toolAction(CoolBar1, "ToolButton5", QStringLiteral("Найти на странице"),
                             QStyle::SP_FileDialogContentsView);
    TB102 = toolAction(CoolBar1, "TB102", QStringLiteral("Обновить"), QStyle::SP_BrowserReload);
    HistButton = toolAction(CoolBar1, "HistButton", QStringLiteral("Журнал"),
                            QStyle::SP_FileDialogDetailedView);
    CoolBar1->addSeparator();
    TB107 = toolAction(CoolBar1, "TB107", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    TB108 = toolAction(CoolBar1, "TB108", QStringLiteral("Стартовая страница (Избранное)"),
                       QStyle::SP_DirHomeIcon);
    TB109 = toolAction(CoolBar1, "TB109", QStringLiteral("Вперёд"), QStyle::SP_ArrowForward);
    TB207 = toolAction(CoolBar1, "TB207", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    TB208 = toolAction(CoolBar1, "TB208", QStringLiteral("Стартовая страница (Избраное)"),
                       QStyle::SP_DirHomeIcon);
    TB209 = toolAction(CoolBar1, "TB209", QStringLiteral("Вперёд"), QStyle::SP_ArrowForward);
    CoolBar1->addSeparator();
    TB111 = toolAction(CoolBar1, "TB111", QStringLiteral("Справка"), QStyle::SP_DialogHelpButton);
    for (QAction* a : {TB107, TB109, TB207, TB209})
        a->setEnabled(false);
    rv->addWidget(CoolBar1);

    ComboPan = new QWidget(right);
    ComboPan->setObjectName(QStringLiteral("ComboPan"));
    auto* cp = new QHBoxLayout(ComboPan);
    cp->setContentsMargins(2, 2, 2, 2);
    Combo1 = new QComboBox(ComboPan);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setAccessibleName(
        QStringLiteral("Навигация по разделам\nВвод текста для поиска по разделу"));
    Combo1->lineEdit()->installEventFilter(this);
    Combo2 = new QComboBox(ComboPan);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setAccessibleName(QStringLiteral("Навигация по каталогам"));
    Combo1->installEventFilter(this);
    Combo2->installEventFilter(this);
    cp->addWidget(Combo1, 1);
    cp->addWidget(Combo2, 1);
    ComboPan->setVisible(false);
    rv->addWidget(ComboPan);

    SectLabel = named(new QLabel(QStringLiteral("  Стартовая страница"), right), "SectLabel");
    SectLabel->setMinimumHeight(24);
    SectLabel->setStyleSheet(QStringLiteral(
        "QLabel{color:red;font-weight:bold;font-size:12pt;"
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #f7f1df,stop:1 #e3d7b5);}"));
    SectLabel->setAccessibleName(QStringLiteral("Заголовок"));
    rv->addWidget(SectLabel);

    auto* area = new QWidget(right);
    auto* stack = new QStackedLayout(area);
    stack->setStackingMode(QStackedLayout::StackAll);
    PageControl = new QStackedWidget(area);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Pw01 = new QWidget(PageControl);
    Pw01->setObjectName(QStringLiteral("Pw01"));
    Pw02 = new QWidget(PageControl);
    Pw02->setObjectName(QStringLiteral("Pw02"));
    WB1 = new WebView(Pw01);
    WB1->setObjectName(QStringLiteral("WB1"));
    WB1->setAccessibleName(QStringLiteral("Книга 1"));
    WB2 = new WebView(Pw02);
    WB2->setObjectName(QStringLiteral("WB2"));
    WB2->setAccessibleName(QStringLiteral("Книга 2"));
    for (auto [page, view] : {std::pair{Pw01, WB1}, std::pair{Pw02, WB2}}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(view);
        PageControl->addWidget(page);
    }
    stack->addWidget(PageControl);

    Panel1 = new QWidget(area);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    auto* p1 = new QVBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->setSpacing(0);
    ListView1 = new QTreeView(Panel1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("Главная таблица"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAlternatingRowColors(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setMouseTracking(true);
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->setStyleSheet(QStringLiteral("QTreeView::item{border-right:1px solid #d8d8d8;"
                                            "border-bottom:1px solid #e4e4e4;padding:2px;}"));
    ListView1->viewport()->installEventFilter(this);
    {
        // The selected row stays readable when the table does not have the focus.
        QPalette pal = ListView1->palette();
        for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
            pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
        ListView1->setPalette(pal);
    }
    tableModel = new BookTableModel(ListView1);
    tableModel->setIcons({style()->standardIcon(QStyle::SP_FileIcon),
                          style()->standardIcon(QStyle::SP_MessageBoxWarning),
                          style()->standardIcon(QStyle::SP_FileDialogDetailedView)});
    ListView1->setModel(tableModel);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ListView1->header()->resizeSection(0, 350);
    ListView1->header()->resizeSection(1, 250);
    ListView1->header()->resizeSection(3, 150);
    ListView1->setColumnHidden(2, true);
    p1->addWidget(ListView1, 1);
    auto* info = new QHBoxLayout();
    info->setContentsMargins(6, 2, 6, 2);
    Label20 = named(new QLabel(QStringLiteral("Количество книг в разделе:"), Panel1), "Label20");
    InfoLabel = named(new QLabel(QStringLiteral("0"), Panel1), "InfoLabel");
    InfoLabel->setStyleSheet(QStringLiteral("color:#F81003;font-weight:bold;"));
    info->addWidget(Label20);
    info->addWidget(InfoLabel);
    info->addStretch(1);
    p1->addLayout(info);
    stack->addWidget(Panel1);
    stack->setCurrentWidget(Panel1);

    PanR = new QWidget(right);
    PanR->setObjectName(QStringLiteral("PanR"));
    PanR->setVisible(false);

    rv->addWidget(area, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(PanL);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 1000});
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(split);

    ListView1Popup = new QMenu(this);
    ListView1Popup->setObjectName(QStringLiteral("ListView1Popup"));
    BestAddPop = ListView1Popup->addAction(QStringLiteral("Добавить в Избранное"));
    BestAddPop->setObjectName(QStringLiteral("BestAddPop"));
    BestDelPop = ListView1Popup->addAction(QStringLiteral("Удалить из Избранного"));
    BestDelPop->setObjectName(QStringLiteral("BestDelPop"));
    ListView1Popup->addSeparator();
    CopyShelfPop = ListView1Popup->addAction(QStringLiteral("Копировать на полку"));
    CopyShelfPop->setObjectName(QStringLiteral("CopyShelfPop"));
    CopyShelfPop->setEnabled(false); // the shelf arrives with its panel
    SavDect = ListView1Popup->addAction(QStringLiteral("Сохранить список на рабочем столе"));
    SavDect->setObjectName(QStringLiteral("SavDect"));
    SavDect->setEnabled(false); // the listings arrive with the library maintenance commands

    ShellTV2 = new QMenu(this);
    ShellTV2->setObjectName(QStringLiteral("ShellTV2"));
    SectUp = ShellTV2->addAction(QStringLiteral("Обновить главную таблицу"));
    SectUp->setObjectName(QStringLiteral("SectUp"));
    ShellTV2->addSeparator();
    InsWeb = ShellTV2->addAction(QStringLiteral("Присоединить Web-узел"));
    InsWeb->setObjectName(QStringLiteral("InsWeb"));
    DelWeb = ShellTV2->addAction(QStringLiteral("Отключить Web-узел"));
    DelWeb->setObjectName(QStringLiteral("DelWeb"));
}

WebView* BookPanel::activeView() const {
    switch (st.ActiveBookView) {
    case 1:
        return WB1;
    case 2:
        return WB2;
    case 7:
        return serviceView;
    default:
        return nullptr;
    }
}

bool BookPanel::tableVisible() const {
    return !Panel1->isHidden();
}

void BookPanel::setTableVisible(bool visible) {
    Panel1->setVisible(visible);
    if (visible)
        Panel1->raise();
}
