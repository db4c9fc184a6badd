/*
 * Checks the ServiceRules functions on fixed inputs: two-digit ordinal folder names and the next
 * free ordinal, the order and filtering of folder listings, which extensions open in the viewer or
 * the editor, the drop action for each pair of controls, and the author and title rewrites of
 * 1251-encoded pages. Folder cases are built on disk in a TempLibrary; the page cases compare
 * whole byte arrays, so a rewrite must leave every other byte where it was.
 */
#include "ServiceRules.h"
#include "Cp1251.h"
#include "HiddenAttribute.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

using namespace ServiceRules;

namespace {

// Turns the UTF-8 literals into the same 1251 bytes that setAuthor and setTitle edit, so page and
// expectation compare byte for byte.
QByteArray cp(const char* text) {
    return Cp1251::encode(QString::fromUtf8(text));
}

} // namespace

TEST(ServiceRules, OrdinalNamesCountVisibleFoldersOnly) {
    EXPECT_EQ(ordinalName(4, "Проповеди"), "04,Проповеди");
    EXPECT_EQ(ordinalName(10, "Проповеди"), "10,Проповеди");
    EXPECT_EQ(ordinalName(12, "Письма"), "12,Письма");

    TempLibrary lib;
    for (const char* name : {"01,А", "02,Б", "03,В"})
        lib.mkdir(name);
    lib.mkdir(".config");
    lib.mkdir("system");
    HiddenAttribute::setHidden(lib.path("system"));
    lib.write("file.txt", "");
    // Only the three visible ordinal folders count: the dot-named folder, the folder given the
    // hidden attribute and the plain file are all skipped, so the next ordinal is 4.
    EXPECT_EQ(nextOrdinal(lib.root()), 4);
    for (const char* name : {"04,Г", "05,Д", "06,Е", "07,Ж", "08,З", "09,И"})
        lib.mkdir(name);
    // Nine visible folders make the next ordinal 10, which needs no padding.
    EXPECT_EQ(ordinalName(nextOrdinal(lib.root()), "Проповеди"), "10,Проповеди");
}

// The listing without hidden entries shows folders first (Alpha, zeta), then files grouped by
// type, htm before txt, then by name; .secret.htm, .hidden and listed.htm, which .hidden names,
// are left out.
TEST(ServiceRules, ListsFoldersFirstThenByTypeAndName) {
    TempLibrary lib;
    lib.write("d/b.htm", "");
    lib.write("d/a.txt", "");
    lib.write("d/A.htm", "");
    lib.mkdir("d/zeta");
    lib.mkdir("d/Alpha");
    lib.write("d/.secret.htm", "");
    lib.write("d/listed.htm", "");
    lib.write("d/.hidden", "listed.htm\n");

    QStringList names;
    for (const Entry& e : listFolder(lib.path("d"), false))
        names << e.name;
    EXPECT_EQ(names, QStringList({"Alpha", "zeta", "A.htm", "b.htm", "a.txt"}));
    const QList<Entry> all = listFolder(lib.path("d"), true);
    // With hidden entries included, both folders and all six files come back.
    EXPECT_EQ(all.size(), 8);
    EXPECT_EQ(all.first().type, "0 Папка с файлами");

    QList<Entry> byName = all;
    sortEntries(byName, 0);
    // Sorting on column 0 orders by name alone, so the dot name comes first.
    EXPECT_EQ(byName.first().name, ".hidden");
    EXPECT_TRUE(listFolder(lib.mkdir("empty"), true).isEmpty());
}

// Only lower-case htm, html and txt open in the viewer; ini and css open in the editor only;
// upper- or mixed-case extensions, pdf and a name without an extension open in neither.
TEST(ServiceRules, ExtensionTestsDistinguishCase) {
    struct Case {
        const char* name;
        bool viewer, editor;
    } cases[] = {{"a.htm", true, true},    {"a.html", true, true},  {"a.txt", true, true},
                 {"a.ini", false, true},   {"a.css", false, true},  {"page.HTM", false, false},
                 {"a.Html", false, false}, {"a.pdf", false, false}, {"Папка пуста", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(opensInViewer(c.name), c.viewer) << c.name;
        EXPECT_EQ(opensInEditor(c.name), c.editor) << c.name;
    }
}

// Each target lists the sources it takes; a plain drop copies and a drop with the third argument
// true moves. Every other pair, a control onto itself and anything with Other, gives None.
TEST(ServiceRules, DropRules) {
    using C = Control;
    const C all[] = {C::LibraryList, C::ExplorerList, C::SectionTree, C::ExplorerTree, C::Other};
    const std::pair<C, QList<C>> accepted[] = {
        {C::LibraryList, {C::ExplorerList}},
        {C::ExplorerList, {C::LibraryList}},
        {C::SectionTree, {C::ExplorerTree, C::LibraryList, C::ExplorerList}},
        {C::ExplorerTree, {C::SectionTree, C::LibraryList, C::ExplorerList}},
        {C::Other, {}},
    };
    for (const auto& [target, sources] : accepted)
        for (C source : all) {
            const bool takes = sources.contains(source);
            EXPECT_EQ(dropAction(source, target, false),
                      takes ? DropAction::Copy : DropAction::None);
            EXPECT_EQ(dropAction(source, target, true),
                      takes ? DropAction::Move : DropAction::None);
        }
}

// The first complete comment in the page is replaced even when it stands before the title; with no
// comment, one is inserted right after the closing title tag, whatever its case. A page without a
// title, or with an unclosed comment, is left unchanged.
TEST(ServiceRules, AuthorRewrite) {
    struct Case {
        const char* before;
        const char* after;
        Rewrite result;
    } cases[] = {
        {"<html><head><title>Книга</title><!--Старый-->\r\n</head>",
         "<html><head><title>Книга</title><!--Новый автор-->\r\n</head>", Rewrite::Done},
        {"<HEAD><TITLE>Книга</TITLE>\r\n</HEAD>",
         "<HEAD><TITLE>Книга</TITLE><!--Новый автор-->\r\n</HEAD>", Rewrite::Done},
        {"<!--a--><title>x</title><!--b-->", "<!--Новый автор--><title>x</title><!--b-->",
         Rewrite::Done},
        {"<html><head></head><!--a--></html>", "<html><head></head><!--a--></html>",
         Rewrite::NoTitle},
        {"<title>x</title><!-- open", "<title>x</title><!-- open", Rewrite::NoPlace},
    };
    for (const Case& c : cases) {
        QByteArray page = cp(c.before);
        EXPECT_EQ(setAuthor(page, QStringLiteral("Новый автор")), c.result) << c.before;
        EXPECT_EQ(page, cp(c.after)) << c.before;
    }
}

// The title's contents are replaced or filled in; without a title, one is inserted right after the
// head tag. A page with no head, or with an unclosed title, is left unchanged and gives NoPlace.
TEST(ServiceRules, TitleRewrite) {
    struct Case {
        const char* before;
        const char* after;
        Rewrite result;
    } cases[] = {
        {"<head><title>Старое</title></head>", "<head><title>Новое</title></head>", Rewrite::Done},
        {"<head><title></title></head>", "<head><title>Новое</title></head>", Rewrite::Done},
        {"<HTML><HEAD>\r\n<!--a-->", "<HTML><HEAD><title>Новое</title>\r\n<!--a-->", Rewrite::Done},
        {"<html><body>текст</body></html>", "<html><body>текст</body></html>", Rewrite::NoPlace},
        {"<head><title>без конца", "<head><title>без конца", Rewrite::NoPlace},
    };
    for (const Case& c : cases) {
        QByteArray page = cp(c.before);
        EXPECT_EQ(setTitle(page, QStringLiteral("Новое")), c.result) << c.before;
        EXPECT_EQ(page, cp(c.after)) << c.before;
    }
}

// Dots inside a name or leading ones followed by text are allowed; an empty name, "." and "..",
// and any name holding a slash or a backslash are refused.
TEST(ServiceRules, PlainFileNames) {
    for (const char* ok : {"book.htm", "Книга 1.html", "..book.htm", "a..b"})
        EXPECT_TRUE(isPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x.htm", "a/b.htm", "a\\b.htm", "/etc/passwd"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}
