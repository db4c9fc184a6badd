/*
 * Tests the search highlighting of a line and the byte scanners beneath it. Each Highlight row
 * sends a line and a needle through HighlightLine with the case and whole-word options and a first
 * anchor number. The test then checks the count of accepted occurrences and the text appended
 * after an existing prefix. ByteScan repeats one test at three scan widths set by
 * ByteScanLimitWidth. It compares ByteFinder::find with QByteArray::indexOf, on text lowered by
 * Cp1251::toLower when case is ignored, and it checks scanLineBreaks and findLineBreak. TearDown
 * puts the width back to 512 so that later tests are not left on a narrower path.
 */
#include "ByteFinder.h"
#include "SectionSearch.h"
#include "TestText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// One highlighting case: the needle and the line searched, the two search options, the anchor
// number the first accepted mark takes, the text expected after the prefix and the count
// HighlightLine must return.
struct HighlightCase {
    const char* name;
    QString needle;
    QString line;
    bool matchCase;
    bool wholeWord;
    // The cases show the marks numbered upward from this value: TwoAcceptedAnchors starts at 7 and
    // gives its marks 7 and 8.
    qint64 firstAnchor;
    QString expected;
    int accepted;
};

// The needle most cases share. Their lines place it at line ends, beside punctuation, tags and
// hyphens, and in other letter cases.
const QString kW = QStringLiteral("слово");

class Highlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(Highlight, MarksAcceptedOccurrences) {
    const HighlightCase& c = GetParam();
    // out already holds "prefix|", so the check on it proves that HighlightLine appends to out and
    // keeps what was there.
    QByteArray out = "prefix|";
    // SearchOptions is filled in order, matchCase first and then wholeWord. The return value is
    // the number of occurrences accepted and marked.
    const int k = HighlightLine(cp(c.line), cp(c.needle), SearchOptions{c.matchCase, c.wholeWord},
                                c.firstAnchor, out);
    EXPECT_EQ(k, c.accepted);
    EXPECT_EQ(out, cp(QStringLiteral("prefix|") + c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Highlight, ::testing::Values(
    HighlightCase{"InsideLongerWord", QStringLiteral("вед"), QStringLiteral("x Дедевед читает"),
                  false, false, 0, QStringLiteral("x Деде") + mark(0, QStringLiteral("вед")) +
                  QStringLiteral(" читает"), 1},
    HighlightCase{"InsideLongerWordWhole", QStringLiteral("вед"), QStringLiteral("x Дедевед читает"),
                  false, true, 0, QStringLiteral("x Дедевед читает"), 0},
    HighlightCase{"WholeBeforeFullStop", kW, QStringLiteral("Он сказал слово."), false, true, 4,
                  QStringLiteral("Он сказал ") + mark(4, kW) + QStringLiteral("."), 1},
    HighlightCase{"WholeAfterParenthesis", kW, QStringLiteral("см. (слово тут)"), false, true, 0,
                  QStringLiteral("см. (") + mark(0, kW) + QStringLiteral(" тут)"), 1},
    HighlightCase{"WholeBeforeClosingParenthesis", kW, QStringLiteral("см. (слово)"), false,
                  true, 0, QStringLiteral("см. (слово)"), 0},
    HighlightCase{"WholeAfterQuoteAndTag", kW, QStringLiteral("<b>слово\" и \"слово?"), false,
                  true, 0, QStringLiteral("<b>") + mark(0, kW) + QStringLiteral("\" и \"") +
                  mark(1, kW) + QStringLiteral("?"), 2},
    HighlightCase{"WholeBeforeHyphen", kW, QStringLiteral("a слово-то"), false, true, 0,
                  QStringLiteral("a слово-то"), 0},
    HighlightCase{"WholeAtLineEnd", kW, QStringLiteral("это слово"), false, true, 0,
                  QStringLiteral("это слово"), 0},
    HighlightCase{"AtLineEndNotWhole", kW, QStringLiteral("это слово"), false, false, 0,
                  QStringLiteral("это ") + mark(0, kW), 1},
    HighlightCase{"AtFirstCharacter", kW, QStringLiteral("слово и всё"), false, false, 0,
                  QStringLiteral("слово и всё"), 0},
    HighlightCase{"OneCharacterApart", kW, QStringLiteral("a слово слово b"), false, false, 0,
                  QStringLiteral("a ") + mark(0, kW) + QStringLiteral(" слово b"), 1},
    HighlightCase{"TwoCharactersApart", kW, QStringLiteral("a слово, слово b"), false, false, 0,
                  QStringLiteral("a ") + mark(0, kW) + QStringLiteral(", ") + mark(1, kW) +
                  QStringLiteral(" b"), 2},
    HighlightCase{"TwoAcceptedAnchors", kW, QStringLiteral("a Слово, и СЛОВО."), false, true, 7,
                  QStringLiteral("a ") + mark(7, QStringLiteral("Слово")) + QStringLiteral(", и ") +
                  mark(8, QStringLiteral("СЛОВО")) + QStringLiteral("."), 2},
    HighlightCase{"MatchCase", kW, QStringLiteral("a Слово слово"), true, false, 0,
                  QStringLiteral("a Слово ") + mark(0, kW), 1},
    HighlightCase{"IgnoreCaseYo", QStringLiteral("ёж"), QStringLiteral("a ЁЖ b"), false, false, 0,
                  QStringLiteral("a ") + mark(0, QStringLiteral("ЁЖ")) + QStringLiteral(" b"), 1},
    // A rejected occurrence skips the byte after it: the second "a " starts there.
    HighlightCase{"RejectedSkipsNextByte", QStringLiteral("a "), QStringLiteral("x a a ."), false,
                  true, 0, QStringLiteral("x a a ."), 0},
    HighlightCase{"MarkupMatchesToo", QStringLiteral("class"), QStringLiteral("<p class=x>"),
                  true, false, 0, QStringLiteral("<p ") + mark(0, QStringLiteral("class")) +
                  QStringLiteral("=x>"), 1},
    HighlightCase{"OneByteNeedle", QStringLiteral("я"), QStringLiteral("Я я-я"), false, false, 0,
                  QStringLiteral("Я ") + mark(0, QStringLiteral("я")) + QStringLiteral("-я"), 1}),
    [](const ::testing::TestParamInfo<HighlightCase>& i) { return std::string(i.param.name); });
// clang-format on

// The vector scans (both widths) and their byte-by-byte tails must agree with a plain search.
class ByteScan : public ::testing::TestWithParam<int> {
protected:
    // Each parameter caps the width of the vector scan. The tail of each scan then falls to the
    // byte-by-byte code at a different place.
    void SetUp() override { ByteScanLimitWidth(GetParam()); }
    // 512 is the widest value in the list, and TearDown restores it after each width.
    void TearDown() override { ByteScanLimitWidth(512); }
};

// The three widths run the same comparison, so a fault in one vector path or in its tail shows up
// as a failure at that width alone.
INSTANTIATE_TEST_SUITE_P(Widths, ByteScan, ::testing::Values(512, 256, 128));

TEST_P(ByteScan, AgreesWithPlainSearch) {
    // The text is 200 pieces long, and every seventh piece is the mixed-case "СлОвО". The other
    // pieces, "сло ", share the needle's first three letters, so the scan meets many partial
    // matches. With case ignored each search must land on the next mixed-case piece. With case
    // matched the lowercase needle never occurs, so every expected result is -1.
    QByteArray hay;
    for (int i = 0; i < 200; ++i)
        hay.append(cp(i % 7 == 0 ? QStringLiteral("СлОвО") : QStringLiteral("сло ")));
    for (bool matchCase : {false, true}) {
        const ByteFinder f(cp(kW), matchCase);
        const QByteArray lowHay = matchCase ? hay : Cp1251::toLower(hay);
        // from runs up to hay.size() inclusive, so a search that starts at the very end is checked
        // as well.
        for (qsizetype from = 0; from <= hay.size(); ++from)
            ASSERT_EQ(f.find(hay, from), lowHay.indexOf(cp(kW), from))
                << "from " << from << " matchCase " << matchCase;
    }
    // Random text and strings over a few letters in both cases (Ё/ё differ by more than 0x20).
    std::mt19937 rng(7);
    // The small alphabet holds both letter cases, a space and '<', so short random needles match
    // often. Ё and ё are included because their codes differ by more than 0x20.
    const QByteArray letters = cp(QStringLiteral("сСлоОвВёЁ <"));
    auto randomBytes = [&](int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(letters[int(rng() % unsigned(letters.size()))]);
        return b;
    };
    const QByteArray text = randomBytes(300);
    for (int i = 0; i < 200; ++i) {
        // Needles are one to four bytes long, and each is tried with case matched and ignored.
        const QByteArray needle = randomBytes(1 + int(rng() % 4));
        for (bool matchCase : {false, true}) {
            const ByteFinder f(needle, matchCase);
            const QByteArray t = matchCase ? text : Cp1251::toLower(text);
            const QByteArray nd = matchCase ? needle : Cp1251::toLower(needle);
            // Steps of 7 keep the run short while the start point still moves through the text.
            for (qsizetype from = 0; from <= text.size(); from += 7)
                ASSERT_EQ(f.find(text, from), t.indexOf(nd, from)) << i << " " << from;
        }
    }
    // An empty needle is expected to find nothing and give -1.
    EXPECT_EQ(ByteFinder(QByteArrayView(), true).find(hay, 0), -1);
    // Each of these strings breaks its lines only with CR LF, so scanLineBreaks must accept it.
    // The list includes the empty string and long strings whose break lies past the opening
    // stretch of bytes.
    for (const char* clean :
         {"", "a\r\nb", "0123456789abcdefghijklmnopqrstuvwxyz0123456789\r\n\r\n",
          "0123456789abcdefghijklmnopqrstuvwxyz0123456789\r\nx"})
        EXPECT_TRUE(scanLineBreaks(clean, qsizetype(strlen(clean)))) << clean;
    // Each of these holds a lone LF, a lone CR or an LF before a CR, at the start or deep in a
    // long line, and each must be rejected.
    for (const char* mixed :
         {"\n", "a\r", "a\rb", "a\n\r", "0123456789abcdefghijklmnopqrstuvwxyz0123456789\n",
          "0123456789abcdefghijklmnopqrstuvwxyz\r0123456789\r\n"})
        EXPECT_FALSE(scanLineBreaks(mixed, qsizetype(strlen(mixed)))) << mixed;
    // The pieces "ab<!-" and "x<\r\n!" alternate, with every third piece the second kind. That
    // piece breaks its line with CR LF between '<' and '!', so it must not count as a "<!" start.
    QByteArray marks;
    for (int i = 0; i < 40; ++i)
        marks.append(i % 3 ? "ab<!-" : "x<\r\n!");
    QList<qsizetype> starts, expected;
    // The expected starts are every "<!" that indexOf finds, walked forward one byte past each
    // hit.
    for (qsizetype i = marks.indexOf("<!"); i >= 0; i = marks.indexOf("<!", i + 1))
        expected << i;
    // The optional third argument collects the "<!" starts during the same scan. Every break here
    // is CR LF, so the scan must also return true.
    EXPECT_TRUE(scanLineBreaks(marks.constData(), marks.size(), &starts));
    EXPECT_EQ(starts, expected);
    // findLineBreak returns the offset of the first CR or LF at or after the start position: the
    // LF at 3 here, the CR at 20 when searching from 4, and -1 when there is none.
    EXPECT_EQ(findLineBreak("abc\ndef", 7, 0), 3);
    EXPECT_EQ(findLineBreak("0123456789abcdefghij\r", 21, 4), 20);
    EXPECT_EQ(findLineBreak("abc", 3, 0), -1);
}

} // namespace
