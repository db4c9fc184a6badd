/*
 * Puts a find bar in front of a web page's own text search. Typing, the two buttons, Enter and
 * Shift+Enter each call find(), which builds the flags from the direction and the match-case box
 * and passes the text to findText. The page answers later through findTextFinished, and showResult
 * turns that answer into the result label. closeBar and Escape hide the bar, blank the label, end
 * the page's search with an empty text and emit closed. Escape is caught by the edit's event
 * filter and also by the bar's own key handler.
 */
#include "FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

namespace {
// Names a newly made child widget for object lookup and accessibility, then hands it back so
// creation and naming fit in one assignment.
template <typename W> W* named(W* w, const char* objectName, const QString& accessible) {
    w->setObjectName(QLatin1String(objectName));
    w->setAccessibleName(accessible);
    return w;
}
} // namespace

// page_ is used with no null check by every search and by the connection below, so the constructor
// needs a real page.
FindBar::FindBar(QWebEnginePage* page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(QStringLiteral("Поиск на странице"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    auto* label = new QLabel(QStringLiteral("Найти:"), this);
    FindEdit = named(new QLineEdit(this), "FindEdit", QStringLiteral("Найти:"));
    label->setBuddy(FindEdit);
    FindNextButton = named(new QPushButton(QStringLiteral("Далее"), this), "FindNextButton",
                           QStringLiteral("Далее"));
    FindPrevButton = named(new QPushButton(QStringLiteral("Назад"), this), "FindPrevButton",
                           QStringLiteral("Назад"));
    MatchCaseBox = named(new QCheckBox(QStringLiteral("С учётом регистра"), this), "MatchCaseBox",
                         QStringLiteral("С учётом регистра"));
    FindResultLabel =
        named(new QLabel(this), "FindResultLabel", QStringLiteral("Результат поиска"));
    CloseFindButton = named(new QToolButton(this), "CloseFindButton", QStringLiteral("Закрыть"));
    CloseFindButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    CloseFindButton->setToolTip(QStringLiteral("Закрыть"));
    CloseFindButton->setAutoRaise(true);
    // With auto-default off, no button turns into the default when it gets focus, so Enter keeps
    // going through the edit's filter.
    FindNextButton->setAutoDefault(false);
    FindPrevButton->setAutoDefault(false);

    layout->addWidget(label);
    layout->addWidget(FindEdit, 1);
    layout->addWidget(FindNextButton);
    layout->addWidget(FindPrevButton);
    layout->addWidget(MatchCaseBox);
    layout->addWidget(FindResultLabel);
    layout->addStretch();
    layout->addWidget(CloseFindButton);

    // The filter sees keys before QLineEdit does, so Enter and Escape in the edit are used up here
    // and never reach the line edit.
    FindEdit->installEventFilter(this);
    // Each change of the text starts a forward search again from the new text; an empty text
    // clears the search instead.
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { find(false); });
    connect(FindNextButton, &QPushButton::clicked, this, &FindBar::findNext);
    connect(FindPrevButton, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(MatchCaseBox, &QCheckBox::toggled, this, [this] {
        // The engine keeps the flags of a search session: end it so the new ones count.
        page_->findText(QString());
        find(false);
    });
    connect(CloseFindButton, &QToolButton::clicked, this, &FindBar::closeBar);
    // Results come back asynchronously, one for each findText call that carries a text.
    connect(page_, &QWebEnginePage::findTextFinished, this, &FindBar::showResult);
}

void FindBar::open(const QString& text) {
    show();
    // If the given text equals the current one, setText would emit no textChanged and start no
    // search, so it is skipped. An empty argument keeps the previous query.
    if (!text.isEmpty() && text != FindEdit->text())
        FindEdit->setText(text); // searches through textChanged
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

void FindBar::findNext() {
    find(false);
}

void FindBar::findPrevious() {
    find(true);
}

void FindBar::closeBar() {
    hide();
    FindResultLabel->clear();
    page_->findText(QString()); // clears the marks
    Q_EMIT closed();
}

void FindBar::find(bool backward) {
    const QString text = FindEdit->text();
    // With no text, no search is sent: the label is blanked and the page's marks are cleared.
    if (text.isEmpty()) {
        FindResultLabel->clear();
        page_->findText(QString());
        return;
    }
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (MatchCaseBox->isChecked())
        flags |= QWebEnginePage::FindCaseSensitively;
    page_->findText(text, flags);
}

void FindBar::showResult(const QWebEngineFindTextResult& result) {
    // A late result can arrive after the edit was emptied, so the current text decides: with 3
    // matches and the second one active, the label reads "2 из 3".
    if (FindEdit->text().isEmpty())
        FindResultLabel->clear();
    else if (result.numberOfMatches() == 0)
        FindResultLabel->setText(QStringLiteral("Не найдено"));
    else
        FindResultLabel->setText(QString::number(result.activeMatch()) + QStringLiteral(" из ") +
                                 QString::number(result.numberOfMatches()));
}

// Handles Escape while focus is on a button or the check box; Escape in the edit is handled by
// eventFilter.
void FindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeBar();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FindEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter searches backward; plain Enter searches forward.
            find(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeBar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
