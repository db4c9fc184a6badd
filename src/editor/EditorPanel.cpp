#include "EditorPanel.h"

#include "Dialogs.h"
#include "IoError.h"
#include "PanelKit.h"
#include "TextFile.h"
#include "WorkingFolders.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

EditorPanel::EditorPanel(AppState& state, Dialogs& dialogs, QWidget* parent)
    : Panel(state, dialogs, parent) {
    setObjectName(QStringLiteral("PanEditor"));
    QVBoxLayout* column = PanelColumn(this);
    column->addWidget(TitleStrip("Edit1PlanIm", QStringLiteral("  Редактор"), this));
    Memo3 = new QPlainTextEdit(this);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setAccessibleName(QStringLiteral("Текст редактора"));
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(Memo3, 1);
    FindCombo = new QComboBox(this);
    FindCombo->setObjectName(QStringLiteral("FindCombo"));
    FindCombo->setVisible(false);
    ReplaceCombo = new QComboBox(this);
    ReplaceCombo->setObjectName(QStringLiteral("ReplaceCombo"));
    ReplaceCombo->setVisible(false);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setVisible(false);

    EditMenu = new QMenuBar(this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditMenu->setNativeMenuBar(false);
    for (const QString& caption : {QStringLiteral("Файл"), QStringLiteral("Правка"),
                                   QStringLiteral("Формат"), QStringLiteral("Сервис")})
        EditMenu->addMenu(caption);
    QMenu* help = EditMenu->addMenu(QStringLiteral("Справка"));
    connect(MenuItem(help, "N21", QStringLiteral("О программе")), &QAction::triggered, this,
            &Panel::aboutRequested);
}

void EditorPanel::created() {
    Memo3->clear();
    Memo3->document()->setModified(false);
}

void EditorPanel::deferredStart() {
    ApplyTextLook(Memo3, EditorTextLook(st.settings));
    const QString root = st.ProgramFolder;
    FindCombo->addItems(WorkingFolders::LoadList(root, QStringLiteral("Find.txt")));
    ReplaceCombo->addItems(WorkingFolders::LoadList(root, QStringLiteral("Replace.txt")));
    ListBox1->addItems(WorkingFolders::LoadList(root, QStringLiteral("EditMem.txt")));
}

void EditorPanel::activate(PanelId) {
    Memo3->setFocus();
}

bool EditorPanel::closeQuery() {
    if (!Memo3->document()->isModified())
        return true;
    Q_EMIT panelRequested(PanelId::Editor);
    switch (
        dlg.questionYesNoCancel(QStringLiteral("Текст в редакторе не сохранён!\r\nСохранить?"))) {
    case Dialogs::Answer::Cancel:
        return false;
    case Dialogs::Answer::No:
        return true;
    default:
        return SaveEditorText();
    }
}

bool EditorPanel::SaveEditorText() {
    // A new text asks for its file first; without one nothing is saved and the close waits.
    if (st.EditorFile.isEmpty()) {
        const QString file = dlg.saveFile(
            QStringLiteral("Web-страницы|*.htm,*.html|Текстовые файлы|*.txt|Все файлы|*.*"),
            QStringLiteral("htm"), st.LibraryRoot);
        if (file.isEmpty())
            return false;
        st.EditorFile = file;
    }
    const bool saved = runCommand(
        dlg, [this] { TextFile::writeLines(st.EditorFile, Memo3->toPlainText().split(u'\n')); });
    if (saved)
        Memo3->document()->setModified(false);
    return saved;
}

void EditorPanel::shutdown() {
    if (st.ListsLoaded) {
        const QString root = st.ProgramFolder;
        step([&] {
            WorkingFolders::SaveList(root, QStringLiteral("Find.txt"), ComboItems(FindCombo), true);
        });
        step([&] {
            WorkingFolders::SaveList(root, QStringLiteral("Replace.txt"), ComboItems(ReplaceCombo),
                                     true);
        });
        step([&] {
            QStringList recent;
            for (int i = 0; i < ListBox1->count(); ++i)
                recent.append(ListBox1->item(i)->text());
            WorkingFolders::SaveList(root, QStringLiteral("EditMem.txt"), recent, false);
        });
    }
    removeWorkingFolder(
        QStringLiteral("undo"),
        QStringLiteral("Временная папка редактора занята другой программой.\r\nЗакройте программу "
                       "которая использует папку undo!\r\nВременные файлы редактора автоматически "
                       "удаляются при закрытии программы Dedeved.\r\nНет нужды их редактировать!"));
}
