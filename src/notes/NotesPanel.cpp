#include "NotesPanel.h"

#include "HiddenAttribute.h"
#include "PanelKit.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

NotesPanel::NotesPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanNotes"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Not1PlanIm", QStringLiteral("  Заметки"), this));
    NotCalender = new QLabel(this);
    NotCalender->setObjectName(QStringLiteral("NotCalender"));
    NotCalender->setAlignment(Qt::AlignRight);
    column->addWidget(NotCalender);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setAccessibleName(QStringLiteral("Текст заметки"));
    column->addWidget(Memo2, 1);

    NotMenu = new QMenuBar(this);
    NotMenu->setObjectName(QStringLiteral("NotMenu"));
    NotMenu->setNativeMenuBar(false);
    NotMenu->addMenu(QStringLiteral("Файл"));
    NotMenu->addMenu(QStringLiteral("Формат"));
    QMenu* help = NotMenu->addMenu(QStringLiteral("Справка"));
    connect(MenuItem(help, "h113", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);
}

void NotesPanel::created() {
    Memo2->clear();
}

void NotesPanel::deferredStart() {
    ApplyTextLook(Memo2, NotesTextLook(st.settings));
}

void NotesPanel::activate(PanelId) {
    st.ActiveBookView = BookViewId::AfterNotes;
    const QString notes = st.path(QStringLiteral("notes"));
    if (!QFileInfo(notes).isDir() && QDir().mkpath(notes))
        HiddenAttribute::setHidden(notes);
    QDir().mkpath(Paths::resolve(notes, QStringLiteral("Заметки")));
}

void NotesPanel::showDateLine(const DateLine& line) {
    ShowDateLine(NotCalender, line);
}
