// The editor's clean-up tools on any page and any typed texts: removing and replacing agree
// with a plain scan of the lower-cased line, the Word clean-up leaves compact lines inside its
// frame, heading conversions change one place a line, and the contents link every heading.
#include "EditorDocument.h"
#include "EditorTools.h"
#include "FuzzKit.h"

using FuzzKit::require;

namespace {

// ReplaceOpenings by the rule, one place at a time.
QString plainReplaceOpenings(const QString& line, const QString& opening, const QString& closing,
                             const QString& replacement) {
    // The opening is looked for in the lower-cased line, but the closing is looked for in the
    // original line with its case kept. Positions found in `lower` are used on `line`, so this
    // relies on lower-casing keeping each place. Example: line "<H1>x</b>y", opening "<h1>",
    // closing "</b>" gives an opening at 0, a closing at 5, output replacement + "y".
    const QString lower = Cp1251::toLower(line), open = Cp1251::toLower(opening);
    QString out;
    qsizetype from = 0;
    // Each later search starts at `from`, just past the last closing, so an opening inside a
    // replaced span is never replaced again.
    for (qsizetype at = lower.indexOf(open, 0); at >= 0; at = lower.indexOf(open, from)) {
        const qsizetype close = line.indexOf(closing, at + opening.size());
        // An opening with no closing after it ends the scan, and the rest of the line is copied
        // unchanged.
        if (close < 0)
            break;
        out.append(line.mid(from, at - from)).append(replacement);
        from = close + closing.size();
    }
    return out + line.mid(from);
}

// A line is compact when it is not empty, holds no double blank and no CR or LF, and does not end
// in a blank.
bool compact(const QString& line) {
    return !line.isEmpty() && !line.contains(QStringLiteral("  ")) && !line.endsWith(u' ') &&
           !line.contains(u'\r') && !line.contains(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 4);
    const QString page = in.text(0);
    // CRs are removed before splitting, so the round trip is checked on text without them.
    const QStringList lines = EditorLines(QString(page).remove(u'\r'));
    require(EditorLines(EditorTextOf(lines)) == lines, "editor lines and text round-trip");
    const QString typed = in.text(1).left(16), closing = in.text(2).left(8),
                  replacement = in.text(3).left(16);

    // Only the first eight lines are checked, which keeps the cost of each input bounded.
    for (const QString& line : lines.mid(0, 8)) {
        QString removed = line;
        RemoveAllOccurrences(removed, typed);
        // The property is only checked when the typed text holds no LF.
        require(removed == ReplaceAllInString(line, typed, {}) || typed.contains(u'\n'),
                "removing is replacing by nothing");
        QString replaced = line;
        ReplaceOpenings(replaced, typed, closing, replacement);
        // An empty opening or empty closing is left out of the comparison with the plain scan.
        require(typed.isEmpty() || closing.isEmpty() ||
                    replaced == plainReplaceOpenings(line, typed, closing, replacement),
                "openings replaced as a plain scan replaces them");
    }

    QStringList cleared = lines;
    RemoveSelectionEverywhere(cleared, typed, in.flag(0));
    // Lines must be non-empty only when whole-line removal is on and the typed text is non-empty,
    // with no CR, LF or paragraph separator (0x2029).
    if (in.flag(0) && !typed.isEmpty() && !typed.contains(u'\n') && !typed.contains(u'\r') &&
        !typed.contains(QChar(0x2029)))
        for (const QString& line : cleared)
            require(!line.isEmpty(), "whole-line removal leaves no empty line");

    WordCleanOptions o;
    o.tables = in.flag(1);
    o.spans = in.flag(2);
    o.paragraphs = in.flag(3);
    o.pictures = in.flag(4);
    o.htmlFrame = in.flag(5);
    o.divs = in.flag(6);
    o.links = in.flag(7);
    const QStringList clean = CleanWordMarkup(lines, o);
    const qsizetype frame = o.htmlFrame ? 4 : 0;
    require(!o.htmlFrame || (clean.size() >= 6 && clean.at(0) == QStringLiteral("<html>") &&
                             clean.constLast() == QStringLiteral("</html>")),
            "the clean-up's frame stands around the page");
    for (qsizetype i = frame; i < clean.size() - (o.htmlFrame ? 2 : 0); ++i)
        require(compact(clean.at(i)), "the clean-up leaves compact lines");

    for (int mode = 1; mode <= 4; ++mode) {
        const TagReplacement r = HeadingReplacement(mode, QStringLiteral("1"), QStringLiteral("2"));
        QStringList converted = lines;
        const int changed = ReplaceHeadingTags(converted, r);
        int holding = 0;
        for (const QString& line : lines)
            holding += line.contains(r.oldOpening);
        require(changed == holding, "one conversion in every line holding the opening");
    }

    QStringList withContents = lines;
    QString author, name;
    ContentsOptions c;
    c.returnToTop = in.flag(0);
    c.authorAndTitle = in.flag(1);
    c.head = in.flag(2);
    // CreateContents changes `withContents` in place and returns the contents lines.
    const QStringList contents = CreateContents(withContents, c, author, name);
    const QString joined = withContents.join(u'\n');
    // Contents line i must link to "#i", and the changed page must hold an anchor named i.
    for (qsizetype i = 0; i < contents.size(); ++i)
        require(contents.at(i).startsWith(QStringLiteral("<p><a href=\"#%1\"").arg(i)) &&
                    joined.contains(QStringLiteral("\" name=\"%1\"><span").arg(i)),
                "every contents line links a heading's anchor");
    if (lines.size() < 2)
        require(contents.isEmpty() && withContents == lines, "a short page gets no contents");

    QStringList marked = lines;
    // `at` comes from the two low flag bits, so it runs from 0 to 3. Example: with three lines, at
    // 1 must give true and at 2 must give false.
    const qsizetype at = in.flags % 4;
    require(MarkAuthorAndTitle(marked, at) == (at + 1 < lines.size()),
            "author and title marked when the next line is there");
    return 0;
}
