/*
 * Builds one book view: a web view filling the widget with no margins, and three actions appended
 * to a shared toolbar whose triggers go to this view's navigation or out as signals. Object names
 * and the accessible name end in the view number, so the two views get distinct names. Back and
 * forward stay disabled until the web view's command-state events enable them.
 */
#include "BookView.h"

#include "AppState.h"
#include "WebView.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QAction* button(QToolBar* bar, const QString& name, const QString& caption,
                QStyle::StandardPixmap icon) {
    // addAction appends, so the buttons land on the toolbar in creation order: back, home,
    // forward; the object name and tooltip are then set on the returned action.
    auto* a = bar->addAction(bar->style()->standardIcon(icon), caption);
    a->setObjectName(name);
    a->setToolTip(caption);
    return a;
}

} // namespace

BookView::BookView(int number, ViewState& record, QToolBar* toolbar, QWidget* parent)
    : QWidget(parent), number_(number), record_(record) {
    const QString n = QString::number(number);
    setObjectName(QStringLiteral("Pw0") + n);
    web_ = new WebView(this);
    web_->setObjectName(QStringLiteral("WB") + n);
    web_->setAccessibleName(QStringLiteral("Книга ") + n);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(web_);

    // The buttons keep the names and captions of the toolbar they have always been on; the
    // start page of view 2 is spelt as it always was.
    const QString tb = QStringLiteral("TB") + n;
    back_ =
        button(toolbar, tb + QStringLiteral("07"), QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    home_ = button(toolbar, tb + QStringLiteral("08"),
                   number == 1 ? QStringLiteral("Стартовая страница (Избранное)")
                               : QStringLiteral("Стартовая страница (Избраное)"),
                   QStyle::SP_DirHomeIcon);
    forward_ = button(toolbar, tb + QStringLiteral("09"), QStringLiteral("Вперёд"),
                      QStyle::SP_ArrowForward);
    back_->setEnabled(false);
    forward_->setEnabled(false);

    connect(back_, &QAction::triggered, this, &BookView::goBack);
    connect(forward_, &QAction::triggered, this, &BookView::goForward);
    connect(home_, &QAction::triggered, this, &BookView::homeRequested);
    connect(web_, &WebView::BeforeNavigate2, this, &BookView::navigating);
    connect(web_, &WebView::DocumentComplete, this, &BookView::documentComplete);
    connect(web_, &WebView::DownloadComplete, this, &BookView::downloadComplete);
    // Command 1 sets forward and command 2 sets back; any other command id is ignored.
    connect(web_, &WebView::CommandStateChange, this, [this](int command, bool enabled) {
        if (command == 1)
            forward_->setEnabled(enabled);
        else if (command == 2)
            back_->setEnabled(enabled);
    });
}

void BookView::showButtons(bool shown) {
    for (QAction* a : {back_, home_, forward_})
        a->setVisible(shown);
}

void BookView::goBack() {
    Q_EMIT tableHideRequested();
    web_->GoBack();
}

void BookView::goForward() {
    Q_EMIT tableHideRequested();
    web_->GoForward();
}

void BookView::refresh() {
    // With no document loaded there is nothing to reload, so the call does nothing.
    if (web_->HasDocument())
        web_->Refresh();
}
