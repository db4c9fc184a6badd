#include "EditorDocument.h"
#include "Cp1251.h"
#include "IoError.h"
#include "TempLibrary.h"
#include "UndoStore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

TEST(EditorText, BytesRoundTripWithCrLfLines) {
    // 1251 bytes: "Свет" + CR LF + "b" + CR LF.
    const QByteArray file("\xD1\xE2\xE5\xF2\r\nb\r\n");
    const QString text = EditorText::fromBytes(file);
    EXPECT_EQ(text, QStringLiteral("Свет\nb"));
    EXPECT_EQ(EditorText::toBytes(text), file);
    // Bare CR and LF end lines too; the written file has CR LF everywhere and a last break.
    EXPECT_EQ(EditorText::fromBytes("a\rb\nc"), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(EditorText::toBytes(u"a\nb\nc"), QByteArray("a\r\nb\r\nc\r\n"));
    // An empty line at the end survives; an empty text is an empty file.
    EXPECT_EQ(EditorText::toBytes(EditorText::fromBytes("a\r\n\r\n")), QByteArray("a\r\n\r\n"));
    EXPECT_TRUE(EditorText::toBytes(u"").isEmpty());
    // What 1251 cannot hold becomes a numeric reference, never a question mark.
    EXPECT_EQ(EditorText::toBytes(u"\u263A\U0001F600"), QByteArray("&#9786;&#128512;\r\n"));
}

// Large files are read and written a piece at a time (256 KB of the file, 256 K chars of the
// text): line breaks, a CR LF split between pieces and a pair of surrogates at a piece's edge
// come out as a whole-file conversion gives them.
TEST(EditorText, LargeFilesGoThroughInPiecesAsAWhole) {
    TempLibrary lib;
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray file(3 * kPiece + 100, '\xE0'); // "а"
    file.replace(kPiece - 1, 2, "\r\n");       // CR LF across the first edge
    file[2 * kPiece - 1] = '\r';               // a lone CR at the second edge
    file.replace(2 * kPiece + 10, 2, "\n\r");
    const QString path = lib.write(QStringLiteral("big.htm"), file);
    QString expected = Cp1251::decode(file);
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QString text = EditorText::read(path);
    EXPECT_TRUE(text == expected);
    EXPECT_TRUE(EditorText::fromBytes(file) == expected);

    // Surrogate pairs (one "&#N;" each) at and around the encoder's edges, overlapping so that
    // lone high surrogates stand before a pair, and other foreign chars among the line breaks.
    QString big = text;
    for (const qsizetype at : {kPiece - 2, kPiece - 1, kPiece, 2 * kPiece - 1}) {
        big[at] = QChar(0xD83D);
        big[at + 1] = QChar(0xDE00);
    }
    big[kPiece + 5] = QChar(0x263A);
    big[2 * kPiece + 11] = QChar(0x263A); // just after a line break
    QByteArray bytes;
    for (const QString& line : big.split(u'\n'))
        bytes += Cp1251::encode(line) + "\r\n";
    EditorText::write(path, big);
    EXPECT_TRUE(lib.read(QStringLiteral("big.htm")) == bytes);
    EXPECT_TRUE(EditorText::toBytes(big) == bytes);
}

TEST(EditorText, CrLfOffsetsCountTwoForALineBreak) {
    const QString text = QStringLiteral("ab\ncd\n\nef");
    // text offset -> CR LF offset
    EXPECT_EQ(EditorText::toCrlf(text, 0), 0);
    EXPECT_EQ(EditorText::toCrlf(text, 3), 4);  // 'c'
    EXPECT_EQ(EditorText::toCrlf(text, 7), 10); // 'e'
    for (qsizetype i = 0; i <= text.size(); ++i)
        EXPECT_EQ(EditorText::fromCrlf(text, EditorText::toCrlf(text, i)), i) << i;
    // The LF of a CR LF leads to the start of the next line.
    EXPECT_EQ(EditorText::fromCrlf(text, 3), 3);
    EXPECT_EQ(EditorText::fromCrlf(text, 100), text.size());
}

TEST(EditorDocumentFind, MovesOnePastTheMatchAndIgnoresCase) {
    EditorDocument doc;
    doc.setText(QStringLiteral("abab"));
    EXPECT_EQ(doc.find(u"ab"), 0);
    EXPECT_EQ(doc.searchPos(), 3);
    EXPECT_EQ(doc.find(u"ab"), -1); // the overlapping pair from 2 is skipped
    EXPECT_EQ(doc.searchPos(), 3);  // a miss leaves the position

    doc.setText(QStringLiteral("Начало\nи Слово было у Бога"));
    doc.setSearchPos(0);
    EXPECT_EQ(doc.find(u"СЛОВО"), 9);
    EXPECT_EQ(doc.searchPos(), 9 + 1 + 5 + 1); // CR LF counts two
    EXPECT_EQ(doc.find(u"бога"), 22);
    EXPECT_EQ(doc.find(u""), -1);

    // A match ending a line: the next search still finds a match at the next line's start.
    doc.setText(QStringLiteral("xab\nab"));
    doc.setSearchPos(0);
    EXPECT_EQ(doc.find(u"ab"), 1);
    EXPECT_EQ(doc.find(u"ab"), 4);
}

TEST(ReplaceAllInStringTest, Cases) {
    struct Case {
        QString s, find, repl, out;
        qsizetype count;
    };
    const Case cases[] = {
        {QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("aaaaaa"),
         3},
        {QStringLiteral("xxxx"), QStringLiteral("x"), QString(), QString(), 4},
        {QStringLiteral("ababab"), QStringLiteral("aba"), QStringLiteral("X"),
         QStringLiteral("Xbab"), 1},
        {QStringLiteral("Бог и БОГ"), QStringLiteral("бог"), QStringLiteral("Господь"),
         QStringLiteral("Господь и Господь"), 2},
        {QStringLiteral("ab\ncd"), QStringLiteral("b\nc"), QStringLiteral("-"),
         QStringLiteral("ab\ncd"), 0},
        {QStringLiteral("abc"), QString(), QStringLiteral("-"), QStringLiteral("abc"), 0},
    };
    for (const Case& c : cases) {
        qsizetype n = -1;
        EXPECT_EQ(ReplaceAllInString(c.s, c.find, c.repl, &n), c.out) << c.s.toStdString();
        EXPECT_EQ(n, c.count) << c.s.toStdString();
    }
}

TEST(CaseFreeFinderTest, AgreesWithLowerCasedIndexOf) {
    // Random texts over a small alphabet (both cases, a line break, a character outside 1251)
    // against the plain reference: lower-case both sides and search.
    const QString alphabet = QStringLiteral("аАбБaA\n\u263A");
    quint32 seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % n);
    };
    for (int round = 0; round < 2000; ++round) {
        QString text, needle;
        for (int i = next(40); i > 0; --i)
            text += alphabet[next(alphabet.size())];
        for (int i = 1 + next(4); i > 0; --i)
            needle += alphabet[next(alphabet.size())];
        const qsizetype from = next(static_cast<int>(text.size()) + 1);
        const qsizetype expected =
            EditorText::toLower(text).indexOf(EditorText::toLower(needle), from);
        ASSERT_EQ(EditorText::CaseFreeFinder(needle).indexIn(text, from), expected)
            << text.toStdString() << " / " << needle.toStdString() << " from " << from;
    }
}

TEST(EditorDocumentReplaceAll, LeavesSplitOccurrencesAndSetsModified) {
    EditorDocument doc;
    doc.setText(QStringLiteral("один ab\nа\nb ab"));
    EXPECT_EQ(doc.replaceAll(u"AB", u"ab-ab"), 2);
    EXPECT_EQ(doc.text(), QStringLiteral("один ab-ab\nа\nb ab-ab"));
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.replaceAll(u"а\nb", u"z"), 0);
}

TEST(EditorHistories, FindAndReplaceRules) {
    QStringList finds{QStringLiteral("Иерусалим"), QStringLiteral("мир")};
    QStringList replaces{QStringLiteral("r1")};
    // Part of an entry, or an entry itself: nothing is added, not even the replacement.
    EXPECT_FALSE(RememberFindTexts(finds, replaces, QStringLiteral("салим"), QStringLiteral("x")));
    EXPECT_FALSE(RememberFindTexts(finds, replaces, QStringLiteral("мир"), QStringLiteral("x")));
    EXPECT_FALSE(RememberFindTexts(finds, replaces, QString(), QStringLiteral("x")));
    EXPECT_EQ(replaces, QStringList{QStringLiteral("r1")});
    EXPECT_TRUE(RememberFindTexts(finds, replaces, QStringLiteral("Вифлеем"), QString()));
    EXPECT_EQ(finds.first(), QStringLiteral("Вифлеем"));
    EXPECT_EQ(replaces.first(), QString());

    finds.clear();
    replaces.clear();
    for (int i = 0; i < 21; ++i)
        RememberFindTexts(finds, replaces, QStringLiteral("<%1>").arg(i), QString::number(i));
    ASSERT_EQ(finds.size(), 20);
    EXPECT_EQ(finds.first(), QStringLiteral("<20>"));
    EXPECT_EQ(finds.last(), QStringLiteral("<1>")); // the oldest went
    EXPECT_EQ(replaces.size(), 20);
}

TEST(EditorHistories, RecentFilesKeepTenAndNoDuplicates) {
    QStringList recent;
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(RememberEditorFile(recent, QStringLiteral("/lib/%1.htm").arg(i)));
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent.first(), QStringLiteral("/lib/10.htm"));
    EXPECT_EQ(recent.last(), QStringLiteral("/lib/1.htm"));
    EXPECT_FALSE(RememberEditorFile(recent, QStringLiteral("/lib/5.htm")));
    EXPECT_TRUE(RememberEditorFile(recent, QStringLiteral("/lib/5.HTM"))); // exact comparison
    EXPECT_FALSE(RememberEditorFile(recent, QString()));
}

TEST(EditorDocumentFiles, LoadSaveAndAFailedSaveKeepsTheState) {
    TempLibrary lib;
    const QString file = lib.write(QStringLiteral("a.htm"), QByteArray("<p>\xC1\xEE\xE3</p>\r\n"));
    EditorDocument doc;
    doc.load(file);
    EXPECT_EQ(doc.text(), QStringLiteral("<p>Бог</p>"));
    EXPECT_EQ(doc.file(), file);
    EXPECT_EQ(doc.caption(), QStringLiteral("  ") + file);
    doc.setText(QStringLiteral("новое"));
    doc.setModified(true);
    const QString out = lib.path(QStringLiteral("b.txt"));
    doc.saveTo(out);
    EXPECT_EQ(lib.read(QStringLiteral("b.txt")), QByteArray("\xED\xEE\xE2\xEE\xE5\r\n"));
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.file(), out);

    doc.setModified(true);
    EXPECT_THROW(doc.saveTo(lib.path(QStringLiteral("no/such/folder/c.txt"))), IoError);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.file(), out);
    EXPECT_THROW(doc.load(lib.path(QStringLiteral("missing.htm"))), IoError);
    EXPECT_EQ(doc.text(), QStringLiteral("новое"));
}

class UndoStoreTest : public ::testing::Test {
protected:
    TempLibrary lib;
    UndoStore store{lib.path(QStringLiteral("system/undo"))};
    // One global action: the text before and after.
    void action(const QString& before, const QString& after) {
        ASSERT_TRUE(store.record(QStringLiteral("До ") + after, before));
        ASSERT_TRUE(store.record(QStringLiteral("По ") + after, after));
    }
    QString fileText(int n) {
        return EditorText::fromBytes(lib.read(QStringLiteral("system/undo/%1.txt").arg(n)));
    }
};

TEST_F(UndoStoreTest, OneActionThenStepBack) {
    store.reset();
    action(QStringLiteral("a"), QStringLiteral("b"));
    ASSERT_EQ(store.rows().size(), 2);
    EXPECT_EQ(store.position(), 2);
    EXPECT_EQ(store.rows()[1].caption, QStringLiteral("По b"));
    EXPECT_EQ(fileText(0), QStringLiteral("a"));
    EXPECT_EQ(fileText(1), QStringLiteral("b"));
    ASSERT_EQ(store.stepBackRow(), 0);
    EXPECT_EQ(store.jump(0), QStringLiteral("a"));
    EXPECT_EQ(store.position(), 0);
    EXPECT_EQ(store.marked(), 0);
    EXPECT_EQ(store.stepBackRow(), -1);
}

TEST_F(UndoStoreTest, StepsBackThroughEveryRowAndNewActionDropsTheRest) {
    action(QStringLiteral("t0"), QStringLiteral("t1"));
    action(QStringLiteral("t2"), QStringLiteral("t3"));
    QStringList loaded;
    for (int row; (row = store.stepBackRow()) >= 0 && loaded.size() < 5;)
        loaded << store.jump(row);
    EXPECT_EQ(loaded,
              (QStringList{QStringLiteral("t2"), QStringLiteral("t1"), QStringLiteral("t0")}));

    // Row 1 clicked, then a new action: rows 2 and 3 give way to the new pair.
    store.jump(1);
    action(QStringLiteral("t1"), QStringLiteral("n"));
    ASSERT_EQ(store.rows().size(), 4);
    EXPECT_EQ(store.position(), 4);
    EXPECT_EQ(store.rows()[3].caption, QStringLiteral("По n"));
    EXPECT_EQ(fileText(2), QStringLiteral("t1"));
    EXPECT_EQ(fileText(3), QStringLiteral("n"));
}

TEST_F(UndoStoreTest, EmptyTextRecordsNothingAndResetEmptiesTheFolder) {
    EXPECT_FALSE(store.record(QStringLiteral("До"), u""));
    EXPECT_TRUE(store.rows().isEmpty());
    EXPECT_EQ(store.stepBackRow(), -1);
    ASSERT_TRUE(store.record(QStringLiteral("По"), u"x"));
    EXPECT_EQ(store.stepBackRow(), 0); // a single row: row 0
    store.reset();
    EXPECT_TRUE(store.rows().isEmpty());
    EXPECT_EQ(store.position(), 0);
    EXPECT_TRUE(QDir(store.folder()).isEmpty());
}

} // namespace
