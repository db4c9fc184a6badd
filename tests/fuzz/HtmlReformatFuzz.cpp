// The page reformatting on any page: breaks only inserted, blanks only compacted, letters only
// lowered inside tags and never inside comments, and compacting leaves no empty line, no run of
// blanks and no trailing blank.
#include "FuzzKit.h"
#include "HtmlReformat.h"

using FuzzKit::require;

namespace {

QString withoutBlanks(const QString& s) {
    QString out;
    for (QChar c : s)
        if (c != u' ' && c != u'\r' && c != u'\n')
            out.append(c);
    return Cp1251::toLower(out);
}

// Where the lines before and after lowering differ, the change lies in a tag ("<" before it on
// the line, no ">" between) and outside every comment, which runs from "<!--" to the next "-->",
// on a later line too.
void requireOnlyTagsLowered(const QStringList& before, const QStringList& after) {
    bool inComment = false;
    for (qsizetype l = 0; l < before.size(); ++l) {
        const QString& a = before.at(l);
        const QString& b = after.at(l);
        require(a.size() == b.size(), "lowering keeps the line's length");
        qsizetype lastOpen = -1, lastClose = -1;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!inComment && QStringView(a).sliced(i).startsWith(u"<!--")) {
                inComment = true;
                i += 3;
                continue;
            }
            if (inComment) {
                if (a.at(i) != b.at(i))
                    require(false, "a comment keeps its letters");
                if (i >= 2 && QStringView(a).sliced(i - 2, 3) == u"-->")
                    inComment = false;
                continue;
            }
            if (a.at(i) == u'<')
                lastOpen = i;
            if (a.at(i) != b.at(i))
                require(lastOpen > lastClose, "only letters inside a tag are lowered");
            if (a.at(i) == u'>')
                lastClose = i;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString page = Cp1251::decode(FuzzKit::bytesOf(data, size));
    QStringList lines;
    AppendSplitAtBreaks(lines, page);

    const QString split = SplitBeforeTags(page);
    require(QString(split).remove(QStringLiteral("\r\n")) ==
                QString(page).remove(QStringLiteral("\r\n")),
            "splitting only inserts breaks");

    QStringList lowered = lines;
    LowerCaseTags(lowered);
    requireOnlyTagsLowered(lines, lowered);
    QStringList twice = lowered;
    LowerCaseTags(twice);
    require(twice == lowered, "lowering twice changes nothing more");

    const QStringList reformatted = ReformatLines(lines);
    require(withoutBlanks(reformatted.join(u'\n')) == withoutBlanks(lines.join(u'\n')),
            "reformatting changes nothing but breaks, blanks and letter case");
    for (const QString& line : reformatted)
        require(!line.isEmpty() && !line.contains(QStringLiteral("  ")) && !line.endsWith(u' ') &&
                    !line.contains(u'\r') && !line.contains(u'\n'),
                "reformatted lines are compact");
    return 0;
}
