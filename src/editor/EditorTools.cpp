/*
 * Line-list transformations behind the editor's HTML tools. EditorLines splits the text into
 * lines, the tools rewrite that list in place or return a new one, and EditorTextOf joins the
 * result with newline characters. Tag removal rests on two scanners, RemoveAllOccurrences and
 * replaceOpenings, and CleanWordMarkup runs them through an ordered table of passes. Heading work
 * uses a TagReplacement built by HeadingReplacement. CreateContents numbers the h1 and h2
 * headings, cross-links them with the contents lines it returns, and can wrap the page by
 * InsertHead. No state is kept between calls.
 */
#include "EditorTools.h"

#include "EditorDocument.h"
#include "HtmlReformat.h"

namespace {

// The line without its first `head` and last `tail` characters; empty when it is too short.
QString cutEnds(const QString& line, qsizetype head, qsizetype tail) {
    // The strict greater-than keeps at least one character. With head 3 and tail 4,
    // "<p>Tolstoy</p>" gives "Tolstoy", and "<p></p>" (7 characters) gives an empty string.
    return line.size() > head + tail ? line.mid(head, line.size() - head - tail) : QString();
}

// ReplaceOpenings with a found finder; `keep` > 0 makes the replacement the first `keep`
// characters of the match followed by the closing text.
void replaceOpenings(QString& line, const EditorText::CaseFreeFinder& finder, qsizetype openingSize,
                     QStringView closing, QStringView replacement, qsizetype keep = 0) {
    // A line without the opening is left untouched, and no copy is built.
    qsizetype open = finder.indexIn(line, 0);
    if (open < 0)
        return;
    QString out;
    out.reserve(line.size());
    qsizetype from = 0;
    while (open >= 0) {
        // The closing is searched only after the opening text, and this search is case-sensitive.
        // Without a closing, the loop stops and the rest of the line is kept as it is, unmatched
        // opening included.
        const qsizetype close = line.indexOf(closing, open + openingSize);
        if (close < 0)
            break;
        out.append(QStringView(line).mid(from, open - from));
        if (keep > 0) {
            // The kept prefix is capped at the match length. For example, "<H2 style=x>" with keep
            // 3 becomes "<H2>", and "<h>" gives "<h" plus ">".
            out.append(QStringView(line).mid(open, std::min(keep, close - open)));
            out.append(closing);
        } else {
            out.append(replacement);
        }
        // Scanning resumes after the closing, so a closing that has been consumed is never matched
        // again and the matches never overlap.
        from = close + closing.size();
        open = finder.indexIn(line, from);
    }
    out.append(QStringView(line).mid(from));
    line = std::move(out);
}

} // namespace

void RemoveAllOccurrences(QString& line, QStringView pattern) {
    // The pattern must not be empty: `from` would advance by zero and the same match would be
    // found forever.
    if (pattern.isEmpty())
        return;
    const EditorText::CaseFreeFinder finder(pattern);
    qsizetype at = finder.indexIn(line, 0);
    if (at < 0)
        return;
    QString out;
    out.reserve(line.size());
    qsizetype from = 0;
    while (at >= 0) {
        out.append(QStringView(line).mid(from, at - from));
        // Matches do not overlap. Removing "aa" from "aaa" leaves "a".
        from = at + pattern.size();
        at = finder.indexIn(line, from);
    }
    out.append(QStringView(line).mid(from));
    line = std::move(out);
}

void ReplaceOpenings(QString& line, QStringView opening, QStringView closing,
                     QStringView replacement) {
    // An empty opening or closing gives no edit at all.
    if (opening.isEmpty() || closing.isEmpty())
        return;
    replaceOpenings(line, EditorText::CaseFreeFinder(opening), opening.size(), closing,
                    replacement);
}

QStringList CleanWordMarkup(const QStringList& lines, const WordCleanOptions& o) {
    // Empty lines and the closing lines go; then the head through the body opening.
    QStringList kept;
    kept.reserve(lines.size());
    // Index in `kept` of the first line holding "<body". It stays -1 when the page has no body
    // tag, and then no head is cut.
    qsizetype body = -1;
    for (const QString& line : lines) {
        // Every empty line and every line holding "</body>" or "</html>" is dropped whole, even
        // when the line also holds text. The test is case-sensitive.
        if (line.isEmpty() || line.contains(u"</body>") || line.contains(u"</html>"))
            continue;
        if (body < 0 && line.contains(u"<body"))
            body = kept.size();
        kept.append(line);
    }
    if (body >= 0) {
        // What follows the body opening on its line is the page's first text (a word processor
        // may start the first paragraph there): it stays.
        const QString& line = kept[body];
        const qsizetype close = line.indexOf(u'>', line.indexOf(u"<body"));
        const QString rest = close < 0 ? QString() : line.mid(close + 1);
        // Everything up to and including the body line goes, which removes the head. For example,
        // "<body lang=EN>Hello" leaves only "Hello" at the front.
        kept.remove(0, body + 1);
        if (!rest.isEmpty())
            kept.prepend(rest);
    }

    // One block per line.
    QString joined;
    qsizetype size = 0;
    for (const QString& l : kept)
        size += l.size() + 1;
    // Besides the size of the lines and their joining spaces, an eighth more room is reserved.
    joined.reserve(size + size / 8);
    for (const QString& l : kept) {
        // Each line is prefixed with a space, so words from neighbouring lines do not run together
        // once the lines are joined into one string.
        joined.append(u' ');
        joined.append(SplitBeforeTags(l));
    }
    kept.clear();
    QStringList work;
    // The joined string is split again into `work`, which becomes the list that every later pass
    // edits.
    AppendSplitAtBreaks(work, joined);
    joined.clear();

    // Bare heading and rule tags.
    const EditorText::CaseFreeFinder heading(u"<h");
    for (QString& line : work)
        if (line.contains(u"<h"))
            replaceOpenings(line, heading, 2, u">", {}, 3);

    enum Kind { Openings, Occurrences };
    struct Pass {
        bool on;
        Kind kind;
        QStringView trigger;
        QStringView closing;
        QStringView replacement;
    };
    // The order matters. The "<o:p></o:p>" and "<o:p>&nbsp;</o:p>" pairs are removed whole before
    // the picture pass strips "<o:" openings, and span and link openings go before their closings.
    // An Openings pass whose closing is "</xml>" removes everything from "<xml>" through "</xml>"
    // on the line.
    const Pass passes[] = {
        {o.paragraphs, Openings, u"<p", u">", u"<p>"},
        {o.spans, Openings, u"<span", u">", {}},
        {o.spans, Occurrences, u"</span>", {}, {}},
        {true, Occurrences, u"<o:p></o:p>", {}, {}},
        {true, Occurrences, u"<o:p>&nbsp;</o:p>", {}, {}},
        {true, Openings, u"<xml>", u"</xml>", {}},
        {o.links, Openings, u"<a", u">", {}},
        {o.links, Occurrences, u"</a>", {}, {}},
        {o.divs, Openings, u"<div", u">", {}},
        {o.divs, Occurrences, u"</div>", {}, {}},
        {o.tables, Openings, u"<table", u">", u"<table border=\"0\" width=\"100%\">"},
        {o.tables, Openings, u"<td", u">", u"<td>"},
        {o.tables, Openings, u"<tr", u">", u"<tr>"},
        {o.pictures, Openings, u"<v:", u">", {}},
        {o.pictures, Openings, u"<w:", u">", {}},
        {o.pictures, Openings, u"<o:", u">", {}},
        {o.pictures, Openings, u"</v:", u">", {}},
        {o.pictures, Openings, u"<!", u">", {}},
    };
    for (const Pass& pass : passes) {
        if (!pass.on)
            continue;
        const EditorText::CaseFreeFinder finder(pass.trigger);
        for (QString& line : work) {
            // This quick test is case-sensitive. A line is rewritten only when it holds the
            // trigger exactly as written in the table.
            if (!line.contains(pass.trigger))
                continue;
            if (pass.kind == Openings)
                replaceOpenings(line, finder, pass.trigger.size(), pass.closing, pass.replacement);
            else
                RemoveAllOccurrences(line, pass.trigger);
        }
    }

    LowerCaseTags(work);
    CompactWhitespace(work);
    // The frame is added after the whitespace pass, so its own lines are never compacted.
    if (o.htmlFrame) {
        work = QStringList{QStringLiteral("<html>"), QStringLiteral("<head>"),
                           QStringLiteral("</head>"), QStringLiteral("<body lang=\"ru\">")} +
               work;
        work.append(QStringLiteral("</body>"));
        work.append(QStringLiteral("</html>"));
    }
    return work;
}

void RemoveSelectionEverywhere(QStringList& lines, QStringView selection, bool wholeLine) {
    // A selection that spans lines is refused. QTextCursor::selectedText returns line breaks as
    // U+2029, and the lines here hold no newline.
    if (selection.isEmpty() || selection.contains(u'\n') || selection.contains(u'\r') ||
        selection.contains(QChar(0x2029)))
        return;
    for (QString& line : lines)
        RemoveAllOccurrences(line, selection);
    // Every empty line is removed, including lines that were already empty before the removal.
    if (wholeLine)
        lines.removeIf([](const QString& l) { return l.isEmpty(); });
}

// Mode 1, with n "2" and m "3", replaces "<h2>" with "<h3>" and "</h2>" with "</h3>". Mode 2 turns
// "<h2>" into a paragraph of class fr3 closed by "</p>". With an empty level the tags become "<h>"
// and "</h>".
TagReplacement HeadingReplacement(int mode, const QString& n, const QString& m) {
    const QString hOpen = QStringLiteral("<h") + n + u'>';
    const QString hClose = QStringLiteral("</h") + n + u'>';
    const QString hNewOpen = QStringLiteral("<h") + m + u'>';
    const QString hNewClose = QStringLiteral("</h") + m + u'>';
    const QString frOpen = QStringLiteral("<p class=\"fr") + n + QStringLiteral("\">");
    const QString frNewOpen = QStringLiteral("<p class=\"fr") + m + QStringLiteral("\">");
    const QString p = QStringLiteral("</p>");
    switch (mode) {
    case 2:
        return {hOpen, frNewOpen, hClose, p};
    case 3:
        return {frOpen, frNewOpen, p, p};
    case 4:
        return {frOpen, hNewOpen, p, hNewClose};
    default:
        return {hOpen, hNewOpen, hClose, hNewClose};
    }
}

QString TagReplacementCaption(const TagReplacement& r, bool after) {
    return (after ? QStringLiteral("После замены ") : QStringLiteral("До замены ")) + r.oldOpening +
           QStringLiteral(" на ") + r.newOpening;
}

int ReplaceHeadingTags(QStringList& lines, const TagReplacement& r) {
    int changed = 0;
    for (QString& line : lines) {
        // Only the first opening on a line is replaced. After that, the first old closing anywhere
        // on the line is replaced, and that may be one standing before the opening.
        const qsizetype open = line.indexOf(r.oldOpening);
        if (r.oldOpening.isEmpty() || open < 0)
            continue;
        line.replace(open, r.oldOpening.size(), r.newOpening);
        const qsizetype close = line.indexOf(r.oldClosing);
        if (!r.oldClosing.isEmpty() && close >= 0)
            line.replace(close, r.oldClosing.size(), r.newClosing);
        // Counts lines, not tags. A line with an opening but no closing still counts.
        ++changed;
    }
    return changed;
}

QStringList CreateContents(QStringList& lines, const ContentsOptions& o, QString& author,
                           QString& name) {
    QStringList contents;
    if (lines.size() < 2)
        return contents;
    // The first two lines are taken as author and title wrapped in three- and four-character tags.
    // They are rewritten as h4 and h1 with classes, and a site line is inserted above them, so the
    // title ends up at index 2.
    if (o.authorAndTitle) {
        author = cutEnds(lines[0], 3, 4);
        name = cutEnds(lines[1], 3, 4);
        lines[0] = QStringLiteral("<h4 class=\"msoautor\">") + author + QStringLiteral("</h4>");
        lines[1] = QStringLiteral("<h1 class=\"msotitle\">") + name + QStringLiteral("</h1>");
        const QString site = kCollectionSite.toString();
        lines.insert(0, QStringLiteral("<p style=\"text-indent: 0px; margin-top: 3px; "
                                       "margin-bottom: 3px\">Кодекслит: <a href=\"") +
                            site + QStringLiteral("\">") + site + QStringLiteral("</a></p>"));
    }
    int n = 0;
    // The title's h1 carries a class attribute and so fails the "<h1>" test below: only bare h1
    // and h2 headings are numbered.
    for (QString& line : lines) {
        for (const QChar level : {u'1', u'2'}) {
            const QString tag = QStringLiteral("<h") + level + u'>';
            if (!line.contains(tag))
                continue;
            // The text of a heading on a line of its own. For example, "<h2>Part</h2>" gives
            // "Part".
            const QString t = cutEnds(line, 4, 5);
            const QString num = QString::number(n);
            const QString fr = QStringLiteral("fr") + level;
            // The heading gets the anchor name n and links either to its contents entry "f"+n or,
            // with returnToTop, to "001", which InsertHead places at the top of the body.
            line = QStringLiteral("<h") + level + QStringLiteral(" class=\"") + fr +
                   QStringLiteral("\"><a href=\"#") +
                   (o.returnToTop ? QStringLiteral("001") : QStringLiteral("f") + num) +
                   QStringLiteral("\" name=\"") + num + QStringLiteral("\"><span class=\"") + fr +
                   QStringLiteral("\">") + t + QStringLiteral("</span></a></h") + level + u'>';
            // The contents entry is named "f"+n and links to "#n", so an entry and its heading
            // point at each other. A level 1 entry is shown in red.
            contents.append(QStringLiteral("<p><a href=\"#") + num + QStringLiteral("\" name=\"f") +
                            num + QStringLiteral("\">") +
                            (level == u'1' ? QStringLiteral("<font color=\"#FF0000\">") + t +
                                                 QStringLiteral("</font>")
                                           : t) +
                            QStringLiteral("</a></p>"));
            ++n;
        }
    }
    // Without authorAndTitle, the caller's author and name pass through unchanged into the head.
    if (o.head)
        InsertHead(lines, name, author);
    return contents;
}

void InsertHead(QStringList& lines, const QString& name, const QString& author) {
    lines =
        QStringList{
            QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral("<title>") + name + QStringLiteral("</title>"),
            QStringLiteral("<!--") + author + QStringLiteral("-->"),
            QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"styles/theme.css\">"),
            QStringLiteral("</head>"),
            QStringLiteral("<body lang=\"RU\">"),
            QStringLiteral("<a name=\"001\"></a>")} +
        lines;
    lines.append(QStringLiteral(
        "<p style=\"text-indent: 0; text-align: center\"><a href=\"#001\"><img border=\"0\" "
        "src=\"images/01.gif\" width=\"100\" height=\"21\"></a></p>"));
    lines.append(QStringLiteral("</body>"));
    lines.append(QStringLiteral("</html>"));
}

// `at` is the line of the author and `at`+1 the line of the title. When the caret is on the last
// line, nothing is changed and false is returned.
bool MarkAuthorAndTitle(QStringList& lines, qsizetype at) {
    if (lines.size() < 2 || at < 0 || at + 1 >= lines.size())
        return false;
    lines[at] = QStringLiteral("<p class=\"MsoAutor\">") + cutEnds(lines[at], 3, 4) +
                QStringLiteral("</p>");
    lines[at + 1] = QStringLiteral("<p class=\"MsoTitle\">") + cutEnds(lines[at + 1], 3, 4) +
                    QStringLiteral("</p>");
    return true;
}

QStringList ReformatEditorLines(const QStringList& lines) {
    QStringList out = ReformatLines(lines);
    for (QString& line : out)
        if (line.contains(u"<p") && !line.contains(u"</p>"))
            line.append(QStringLiteral("</p>"));
    return out;
}

QStringList EditorLines(const QString& text) {
    // An empty text gives no lines rather than one empty line, and callers rely on this in their
    // size tests. Joining either form gives back "".
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString EditorTextOf(const QStringList& lines) {
    return lines.join(u'\n');
}
