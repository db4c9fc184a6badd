#include "WindowFixture.h"

#include "BookPanel.h"
#include "FolderTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

void WindowTest::buildLibrary() {
    lib.write(QStringLiteral("01,Первый/01,Раздел А/a.htm"),
              TempLibrary::book(QStringLiteral("Бытие"), QStringLiteral("Автор А"),
                                {QStringLiteral("<p>Вначале было слово</p>")}));
    lib.write(QStringLiteral("01,Первый/01,Раздел А/b.htm"),
              TempLibrary::book(QStringLiteral("Исход"), QStringLiteral("Автор Б"),
                                {QStringLiteral("<p>И сказал слово</p>")}));
    lib.writeLines(QStringLiteral("01,Первый/01,Раздел А/01,Раздел А.ini"),
                   {QStringLiteral("[Lp]"), QStringLiteral("L0=Бытие"), QStringLiteral("L1=Исход"),
                    QStringLiteral("P0=Автор А"), QStringLiteral("P1=Автор Б"),
                    QStringLiteral("Ld0=01,Первый\\01,Раздел А\\a.htm"),
                    QStringLiteral("Ld1=01,Первый\\01,Раздел А\\b.htm")});
    lib.write(QStringLiteral("01,Первый/02,Раздел Б/c.htm"),
              TempLibrary::book(QStringLiteral("Псалмы"), QStringLiteral("Давид")));
    lib.write(QStringLiteral("02,Второй/01,Третий/d.htm"),
              TempLibrary::book(QStringLiteral("Притчи"), QStringLiteral("Соломон")));
    lib.mkdir(QStringLiteral("help"));
}

void WindowTest::writeFavourite() {
    lib.writeLines(QStringLiteral("system/Best1.txt"), {QStringLiteral("Псалмы")});
    lib.writeLines(QStringLiteral("system/Best2.txt"), {QStringLiteral("Давид")});
    lib.writeLines(QStringLiteral("system/Best3.txt"),
                   {QStringLiteral("01,Первый\\02,Раздел Б\\c.htm")});
}

void WindowTest::start() {
    window = std::make_unique<MainWindow>(dialogs, lib.programFolder());
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->deferredStartDone(); }, 10000));
}

bool WindowTest::closeWindow() {
    return window->close();
}

void WindowTest::selectCatalog(const QString& folderName) {
    FolderTree* tree = book().ShellTreeView1;
    ASSERT_TRUE(tree->selectPath(lib.root() + u'/' + folderName));
    book().ShellTreeView1Click();
}

void WindowTest::selectSection(const QString& folderName) {
    FolderTree* tree = book().ShellTreeView2;
    ASSERT_TRUE(tree->selectPath(tree->rootPath() + u'/' + folderName));
    book().ShellTreeView2Click();
}

bool WindowTest::lockFolder(const QString& folderRel, const QString& fileName,
                            const QByteArray& bytes) {
    const QString file = lib.write(folderRel + u'/' + fileName, bytes);
    QFile::setPermissions(lib.path(folderRel), QFile::ReadOwner | QFile::ExeOwner);
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0)
        return true;
    // Without the flag, the mode must do; as root it does not, and the folder goes.
    return !QDir(lib.path(folderRel)).removeRecursively();
}

void WindowTest::unlockFolder(const QString& folderRel, const QString& fileName) {
    QProcess::execute(QStringLiteral("chattr"),
                      {QStringLiteral("-i"), lib.path(folderRel + u'/' + fileName)});
    QFile::setPermissions(lib.path(folderRel),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
