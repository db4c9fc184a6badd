// The file manager in the real window: a section created with its ordinal name, a book dropped
// into it from the right side, its title corrected through the fields, and the book found in the
// main table and in the full list of books.
#include "WindowFixture.h"

#include "BookTableModel.h"
#include "Cp1251.h"
#include "FolderTree.h"
#include "LibraryListing.h"
#include "WebView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

class ServiceGuiTest : public WindowTest {
protected:
    FolderTree* tree(const char* name) const { return find<FolderTree>(name); }
    QTreeWidget* list(const char* name) const { return find<QTreeWidget>(name); }
    QStringList rows(const char* name) const {
        QStringList out;
        QTreeWidget* l = list(name);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0);
        return out;
    }
    QTreeWidgetItem* row(const char* name, const QString& caption) const {
        const auto found = list(name)->findItems(caption, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << caption.toStdString();
        return found.value(0);
    }
    // The file manager with the section "02,Раздел Б" on the left and the library's section
    // "01,Третий" on the right.
    void showBothSides() {
        showPanel(PanelId::Service);
        clickNode(tree("ShellTreeView11"), lib.path("01,Первый"));
        clickNode(tree("ShellTreeView12"), lib.path("01,Первый/02,Раздел Б"));
        click("LibraryDir");
        clickNode(tree("ShellTreeView3"), lib.path("02,Второй/01,Третий"));
    }
    // A drag from one control of the file manager dropped on another (on its middle).
    void drop(const char* from, QAbstractScrollArea* onto, Qt::KeyboardModifiers mods = {}) {
        QMimeData mime;
        const int control = QByteArray(from) == "ListViewV" ? 0 : 1;
        mime.setData(QStringLiteral("application/x-dedeved-service"), QByteArray::number(control));
        const QPointF at = onto->viewport()->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                              mods);
        QApplication::sendEvent(onto->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, mods);
        QApplication::sendEvent(onto->viewport(), &dropEvent);
    }
};

TEST_F(ServiceGuiTest, CreateSectionDropBookFixTitleAndListIt) {
    buildLibrary();
    lib.write(QStringLiteral("02,Второй/01,Третий/notitle.htm"),
              Cp1251::encode(QStringLiteral(
                  "<html><head></head><!--Неизвестный-->\r\n<body><p>Текст</p></body></html>")));
    start();
    showPanel(PanelId::Service);

    // A new section of "01,Первый", numbered after its two sections.
    clickNode(tree("ShellTreeView11"), lib.path("01,Первый"));
    dialogs.inputs << QStringLiteral("Новый");
    action("N30")->trigger();
    const QString section = lib.path("01,Первый/03,Новый");
    ASSERT_TRUE(QFileInfo(section).isDir());
    EXPECT_EQ(tree("ShellTreeView12")->selectedPath(), section);
    EXPECT_EQ(rows("ListViewV"), QStringList({"Папка пуста"}));

    // The right side shows the library; its third section holds the book without a title.
    click("LibraryDir");
    clickNode(tree("ShellTreeView3"), lib.path("02,Второй/01,Третий"));
    QTreeWidgetItem* book = row("ListViewW", "notitle.htm");
    ASSERT_TRUE(book);
    list("ListViewW")->setCurrentItem(book);

    // Dropped on the left list without Ctrl: copied.
    drop("ListViewW", list("ListViewV"));
    EXPECT_EQ(rows("ListViewV"), QStringList({"notitle.htm"}));
    EXPECT_TRUE(lib.exists("02,Второй/01,Третий/notitle.htm"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();

    // Open the copy in the view and give it a title through the field.
    WebView* web = view("WebBrowser1");
    QSignalSpy loaded(web, &WebView::DownloadComplete);
    QTreeWidgetItem* copy = row("ListViewV", "notitle.htm");
    list("ListViewV")->setCurrentItem(copy);
    const QRect rect = list("ListViewV")->visualItemRect(copy);
    ASSERT_TRUE(rect.isValid()) << list("ListViewV")->width() << "x" << list("ListViewV")->height();
    QTest::mouseClick(list("ListViewV")->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list("ListViewV")->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(loaded.count() || loaded.wait(20000)) << state().CurrentPageAddress.toStdString();
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), "Нет информации");
    EXPECT_EQ(find<QLineEdit>("Edit2")->text(), "Неизвестный");
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Новая книга"));
    click("LabelName");
    EXPECT_EQ(find<QLabel>("LabelName")->text(), "Выполнено!");
    EXPECT_EQ(
        lib.read("01,Первый/03,Новый/notitle.htm"),
        Cp1251::encode(QStringLiteral("<html><head><title>Новая книга</title></head>"
                                      "<!--Неизвестный-->\r\n<body><p>Текст</p></body></html>")));

    // The book workspace: the new section's table and the full list show the book.
    showPanel(PanelId::Book1);
    selectSection(QStringLiteral("03,Новый"));
    EXPECT_GE(rowOf(QStringLiteral("Новая книга")), 0);
    action("LabelAll")->trigger();
    EXPECT_EQ(header(), "  Полный список книг");
    const int r = rowOf(QStringLiteral("Новая книга"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(table()->row(r).folder, "03,Новый");
    EXPECT_GE(rowOf(QStringLiteral("Бытие")), 0);
    // A section that was never shown has no settings file, so no rows in the list.
    EXPECT_EQ(rowOf(QStringLiteral("Притчи")), -1);
}

TEST_F(ServiceGuiTest, MoveWithCtrlAndRefusals) {
    buildLibrary();
    start();
    showBothSides();
    // Ctrl+A selects every row of the focused list.
    list("ListViewW")->setFocus();
    action("SelectAllMemos")->trigger();
    EXPECT_EQ(list("ListViewW")->selectedItems().size(), list("ListViewW")->topLevelItemCount());
    list("ListViewV")->setCurrentItem(row("ListViewV", "c.htm"));

    // Dropped on the explorer tree's node with Ctrl: moved there.
    drop("ListViewV", tree("ShellTreeView3"), Qt::ControlModifier);
    EXPECT_FALSE(lib.exists("01,Первый/02,Раздел Б/c.htm"));
    EXPECT_TRUE(lib.exists("02,Второй/01,Третий/c.htm") || lib.exists("c.htm"));

    // A name that would leave the folder, and the catalog tree's root: refused.
    dialogs.inputs << QStringLiteral("../Вне");
    action("N29")->trigger();
    EXPECT_FALSE(lib.exists("Вне"));
    EXPECT_FALSE(lib.exists("03,../Вне"));
    dialogs.inputs << QStringLiteral("Проповеди");
    action("N29")->trigger();
    EXPECT_TRUE(lib.exists("03,Проповеди"));
    dialogs.inputs << QStringLiteral("Проповеди");
    action("N29")->trigger(); // now 04,Проповеди: a new number, no clash
    EXPECT_TRUE(lib.exists("04,Проповеди"));
    state().PopupFolderPath = tree("ShellTreeView3")->rootPath();
    action("DeleteDir3")->trigger();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              "warning: Удаление корневой папки в дереве папок, заблокировано!");
    EXPECT_TRUE(QFileInfo(lib.root()).isDir());
}

// The list menus of both sides: the first items name the other side's folder, the items follow
// the selection, and each works on its own side's selected row.
TEST_F(ServiceGuiTest, ListMenusNameTheOtherSideAndWorkOnTheirRow) {
    buildLibrary();
    start();
    showBothSides();
    const QString section = tree("ShellTreeView12")->selectedNode()->text(0);
    const QString explorer = tree("ShellTreeView3")->selectedNode()->text(0);
    auto openMenu = [&](const char* listName, const char* menuName) {
        Q_EMIT list(listName)->customContextMenuRequested(QPoint(4, 4));
        auto* menu = find<QMenu>(menuName);
        const QList<QAction*> items = menu->actions();
        menu->close();
        return items;
    };

    list("ListViewV")->clearSelection();
    QList<QAction*> items = openMenu("ListViewV", "ListViewVPopup");
    EXPECT_TRUE(items[2]->isEnabled()); // "Создать папку" only, with no row selected
    EXPECT_FALSE(items[0]->isEnabled() || items[3]->isEnabled() || items[5]->isEnabled());

    list("ListViewV")->setCurrentItem(row("ListViewV", "c.htm"));
    items = openMenu("ListViewV", "ListViewVPopup");
    EXPECT_EQ(items[0]->text(), "Копировать в папку проводника: " + explorer);
    EXPECT_EQ(items[1]->text(), "Переместить в папку проводника: " + explorer);
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_TRUE(items[5]->isEnabled());
    action("CopyToExp")->trigger();
    EXPECT_EQ(lib.read("02,Второй/01,Третий/c.htm"), lib.read("01,Первый/02,Раздел Б/c.htm"));
    EXPECT_EQ(rows("ListViewW"), QStringList({"c.htm", "d.htm"}));

    list("ListViewW")->setCurrentItem(row("ListViewW", "c.htm"));
    items = openMenu("ListViewW", "ListViewWPopup");
    EXPECT_EQ(items[0]->text(), "Копировать в папку фолиани: " + section);
    dialogs.inputs << QStringLiteral("e.htm");
    action("RenameExp")->trigger();
    EXPECT_EQ(rows("ListViewW"), QStringList({"d.htm", "e.htm"}));
    EXPECT_EQ(rows("ListViewV"), QStringList({"c.htm"}));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();
}

// The service menu's maintenance commands, the working folder of Label21 and the view's
// history buttons.
TEST_F(ServiceGuiTest, MaintenanceCommandsWorkingFolderAndViewHistory) {
    buildLibrary();
    lib.writeLines(QStringLiteral("01,Первый/02,Раздел Б/02,раздел б.ini"), {"[Lp]"});
    lib.mkdir(QStringLiteral("01,Первый/01,Раздел А/styles"));
    lib.write(QStringLiteral("02,Второй/01,Третий/notitle.htm"),
              Cp1251::encode(QStringLiteral("<html><head></head><body></body></html>")));
    start();
    showPanel(PanelId::Service);

    // A settings file named like the section but in other letter case is stray.
    action("N34")->trigger();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last(),
              "info: Устаревшие файлы настройки удалены!\r\nКоличество удалённых файлов: "
              "1\r\nПросмотрено:\r\nКаталогов: 2\r\nРазделов: 3");
    EXPECT_FALSE(lib.exists("01,Первый/02,Раздел Б/02,раздел б.ini"));
    EXPECT_TRUE(lib.exists("01,Первый/01,Раздел А/01,Раздел А.ini"));
    action("N35")->trigger();
    EXPECT_EQ(dialogs.shown.last(),
              "info: Установлены атрибуты \"Скрытый\" для папок тем оформления\r\nКоличество "
              "папок: 1\r\nКаталогов: 2\r\nРазделов: 3");

    // The pages without a title of the section on the left, listed on the right.
    clickNode(tree("ShellTreeView11"), lib.path("02,Второй"));
    clickNode(tree("ShellTreeView12"), lib.path("02,Второй/01,Третий"));
    action("MenError")->trigger();
    EXPECT_EQ(rows("ListViewW"), QStringList({"notitle.htm"}));
    clickNode(tree("ShellTreeView11"), lib.path("01,Первый"));
    clickNode(tree("ShellTreeView12"), lib.path("01,Первый/02,Раздел Б"));
    action("MenError")->trigger();
    EXPECT_EQ(find<QLabel>("SerLabel")->text(), "  В данном разделе нет страниц с ошибками!");

    // Label21: the right button chooses the working folder, the left one goes there.
    auto* label21 = find<QLabel>("Label21");
    dialogs.files << lib.path("02,Второй");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4),
                                label21->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(label21, &menuEvent);
    QTest::mouseClick(label21, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(tree("ShellTreeView3")->rootPath(), lib.path("02,Второй"));

    // Two pages shown in the view: back, then forward again.
    auto* back = action("TB407");
    auto* forward = action("TB409");
    WebView* web = view("WebBrowser1");
    for (const char* page : {"01,Первый/01,Раздел А/a.htm", "01,Первый/01,Раздел А/b.htm"}) {
        QSignalSpy loaded(web, &WebView::DownloadComplete);
        web->Navigate(lib.path(page));
        ASSERT_TRUE(loaded.wait(20000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return back->isEnabled(); }, 10000));
    EXPECT_FALSE(forward->isEnabled());
    back->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return forward->isEnabled(); }, 10000));
    EXPECT_TRUE(web->LocationPath().endsWith("a.htm")) << web->LocationPath().toStdString();
    forward->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !forward->isEnabled(); }, 10000));
}

} // namespace

namespace {

TEST_F(ServiceGuiTest, SaveEditorTextIntoASectionThroughTheChooser) {
    buildLibrary();
    start();
    showPanel(PanelId::Editor);
    find<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("<html><p>Глава</p></html>"));
    action("ProTB")->trigger();
    auto* pageName = find<QLineEdit>("PageName");
    // The file name field stands below the book's name on the tools page.
    ASSERT_TRUE(pageName->isVisible());
    EXPECT_GT(pageName->y(), find<QLineEdit>("BookName")->y());
    EXPECT_EQ(pageName->parentWidget(), find<QLineEdit>("BookName")->parentWidget());
    // The file name follows the book's name, and may be changed after it.
    find<QLineEdit>("BookName")->setText(QStringLiteral("Глава первая"));
    EXPECT_EQ(pageName->text(), QStringLiteral("Глава первая"));
    pageName->clear();
    click("SaveHtm");
    auto* tree = find<FolderTree>("ShellTreeView3");
    ASSERT_TRUE(find<QWidget>("PanSav")->isAncestorOf(tree));
    EXPECT_EQ(tree->rootNode()->text(0), "Dedeved");

    // No name; then a catalog, the root: refused, the chooser stays open.
    click("LabSav");
    pageName->setText(QStringLiteral("Новая"));
    clickNode(tree, lib.path("01,Первый"));
    click("LabSav");
    tree->setCurrentItem(tree->rootNode());
    click("LabSav");
    // An escaping name.
    clickNode(tree, lib.path("01,Первый/02,Раздел Б"));
    pageName->setText(QStringLiteral("../../вне"));
    click("LabSav");
    const QString noName = "warning: Отсутствует текст для имени файла!\r\nВведите имя файла в "
                           "поле на правой панели!";
    const QString noSection = "warning: В данной папке сохранять книги нельзя!\r\nВыберите "
                              "раздел для сохранения книги!";
    ASSERT_EQ(dialogs.shown.size(), 4);
    EXPECT_EQ(dialogs.shown.mid(0, 3), QStringList({noName, noSection, noSection}));
    EXPECT_TRUE(find<QWidget>("PanSav")->isVisible());
    EXPECT_FALSE(QFileInfo::exists(lib.path("вне.htm")));

    // Saved; saved again over it without a question; the tree goes back to the file manager.
    pageName->setText(QStringLiteral("Новая"));
    click("LabSav");
    EXPECT_EQ(lib.read("01,Первый/02,Раздел Б/Новая.htm"),
              Cp1251::encode(QStringLiteral("<html><p>Глава</p></html>\r\n")));
    EXPECT_FALSE(find<QWidget>("PanSav")->isVisible());
    EXPECT_FALSE(find<QWidget>("PanSav")->isAncestorOf(tree));
    EXPECT_EQ(state().EditorFile, lib.path("01,Первый/02,Раздел Б/Новая.htm"));
    find<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("второй"));
    click("SaveHtm");
    clickNode(tree, lib.path("01,Первый/02,Раздел Б"));
    click("LabSav");
    EXPECT_EQ(lib.read("01,Первый/02,Раздел Б/Новая.htm"), "\xe2\xf2\xee\xf0\xee\xe9\r\n");
    EXPECT_EQ(dialogs.shown.size(), 4);
}

} // namespace
