#include "ShelfPanel.h"

#include "HiddenAttribute.h"
#include "PanelKit.h"
#include "WebView.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ShelfPanel::ShelfPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanShelf"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Shelf1PlanIm", QStringLiteral("  Полка"), this));
    WB4 = new WebView(this);
    WB4->setObjectName(QStringLiteral("WB4"));
    WB4->setAccessibleName(QStringLiteral("Полка"));
    column->addWidget(WB4, 1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Заметка к книге"));
    Memo1->setVisible(false);

    ShelfMenu = new QMenuBar(this);
    ShelfMenu->setObjectName(QStringLiteral("ShelfMenu"));
    ShelfMenu->setNativeMenuBar(false);
    ShelfMenu->addMenu(QStringLiteral("Файл"));
    QMenu* help = ShelfMenu->addMenu(QStringLiteral("Справка"));
    const std::pair<const char*, const char*> pages[] = {
        {"N15", "help/shelf.htm"}, {"N9", "help/HelpExe.htm"}, {"N10", "help/HelpLibrary.htm"}};
    const QString captions[] = {QStringLiteral("Справка: Рабочая полка"),
                                QStringLiteral("Справка: Программа  Dedeved"),
                                QStringLiteral("Справка: Кодекслит")};
    for (int i = 0; i < 3; ++i) {
        const QString page = QLatin1String(pages[i].second);
        connect(MenuItem(help, pages[i].first, captions[i]), &QAction::triggered, this,
                [this, page] { showPage(WB4, page); });
    }
    connect(MenuItem(help, "N16", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);
}

void ShelfPanel::deferredStart() {
    showPage(WB4, QStringLiteral("help/shelf.htm"));
}

void ShelfPanel::activate(PanelId) {
    // The note of a shelf book looks like the notes.
    ApplyTextLook(Memo1, NotesTextLook(st.settings));
    const QString shelf = st.path(QStringLiteral("shelf"));
    if (!QFileInfo(shelf).isDir() && QDir().mkpath(shelf))
        HiddenAttribute::setHidden(shelf);
}
