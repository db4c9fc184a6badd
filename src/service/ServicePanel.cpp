#include "ServicePanel.h"

#include "PanelKit.h"
#include "WebView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

ServicePanel::ServicePanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanService"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Ser1PlanIm", QStringLiteral("  Менеджер Web-страниц"), this));
    ServiceBar = new QToolBar(this);
    ServiceBar->setObjectName(QStringLiteral("ServiceBar"));
    ServiceBar->setIconSize(QSize(20, 20));
    const QString editHint = QStringLiteral("Редактировать в текстовом редакторе");
    QAction* ToolButton2 =
        ServiceBar->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), editHint);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setToolTip(editHint);
    column->addWidget(ServiceBar);
    WebBrowser1 = new WebView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Просмотр страницы"));
    column->addWidget(WebBrowser1, 1);
    connect(WebBrowser1, &WebView::BeforeNavigate2, this, [this](const QString& url) {
        if (url.endsWith(u'm') || url.endsWith(u'l')) {
            st.CurrentPageAddress = url;
            pageAddress_ = url;
        }
    });
    connect(ToolButton2, &QAction::triggered, this, [this] {
        const WebView* doc = WebView::lastCompleted();
        Q_EMIT editRequested(pageAddress_, doc ? doc->SelectedText() : QString());
    });

    ServiceMenu = new QMenuBar(this);
    ServiceMenu->setObjectName(QStringLiteral("ServiceMenu"));
    ServiceMenu->setNativeMenuBar(false);
    ServiceMenu->addMenu(QStringLiteral("Файл"));
    ServiceMenu->addMenu(QStringLiteral("Сервис"));
    QMenu* help = ServiceMenu->addMenu(QStringLiteral("Справка"));
    const std::pair<const char*, const char*> pages[] = {
        {"N23", "help/Editing.htm"}, {"N51", "help/HelpExe.htm"}, {"N37", "help/HelpLibrary.htm"}};
    const QString captions[] = {QStringLiteral("Справка: Панель Сервис"),
                                QStringLiteral("Справка: Программа Dedeved-5"),
                                QStringLiteral("Справка: Кодекслит")};
    for (int i = 0; i < 3; ++i) {
        const QString page = QLatin1String(pages[i].second);
        connect(MenuItem(help, pages[i].first, captions[i]), &QAction::triggered, this,
                [this, page] { showPage(WebBrowser1, page); });
    }
    connect(MenuItem(help, "N40", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);
}

void ServicePanel::deferredStart() {
    showPage(WebBrowser1, QStringLiteral("help/Manager.htm"));
}

void ServicePanel::activate(PanelId) {
    // The service panel works on the library's folders: the section tree follows the catalog.
    Q_EMIT libraryFoldersChanged();
}

void ServicePanel::showFile(const QString& file) {
    WebBrowser1->Navigate(file);
}
