/*
 * Converts OSIS markup into simple HTML paragraphs, grouped into blocks that page markers
 * separate. addOsis splits input into text runs and tags. text() builds the current paragraph in
 * cur_ and reopens the inline tags on inline_, while tag() handles titles, hi, table rows and
 * cells, and block elements. flush() closes the paragraph into the last block of blocks_, which
 * every writer reaches through last() and finish leaves holding one empty block. Callers feed
 * entries with addOsis, breakPage and heading in document order, then call finish once per book.
 */
#include "OsisPage.h"

#include "OsisText.h"

using OsisText::attribute;
using OsisText::decodeEntities;
using OsisText::escape;

namespace {

// Each whitespace run becomes one space, ends included, e.g. "  a\n\tb " gives " a b ".
QString collapseSpaces(const QString& s) {
    QString out;
    out.reserve(s.size());
    bool space = false;
    for (QChar c : s) {
        if (c.isSpace()) {
            space = true;
            continue;
        }
        if (space)
            out += u' ';
        space = false;
        out += c;
    }
    if (space)
        out += u' ';
    return out;
}

QString headingClass(const QString& titleType) {
    // x-ms, main and x-s2 titles map to fr2, x-IS to fr8, and any other or empty type to fr4.
    if (titleType == u"x-ms" || titleType == u"main" || titleType == u"x-s2")
        return QStringLiteral("fr2");
    if (titleType == u"x-IS")
        return QStringLiteral("fr8");
    return QStringLiteral("fr4");
}

} // namespace

void OsisPage::breakPage() {
    flush();
    // A new block opens only when the last one has lines, so the first break marks the initial
    // empty block and each later break starts its own block.
    if (!blocks_.last().isEmpty())
        blocks_.append(QStringList());
    blocks_.last().append(QStringLiteral("<!--egw-->"));
}

void OsisPage::heading(const QString& cssClass, const QString& text) {
    flush();
    const QString t = collapseSpaces(text).trimmed();
    // Blank or whitespace-only text adds no line.
    if (!t.isEmpty())
        blocks_.last().append(QString(u"<p class=\"" + cssClass + u"\">" + escape(t) + u"</p>"));
}

void OsisPage::addOsis(const QString& osis) {
    const QStringView s(osis);
    qsizetype i = 0;
    // Text before each '<' goes to text(), and the content between '<' and '>' goes to tag().
    while (i < s.size()) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) {
            text(s.mid(i));
            break;
        }
        if (lt > i)
            text(s.mid(i, lt - i));
        const qsizetype gt = s.indexOf(u'>', lt);
        if (gt < 0) { // a broken tag: keep the rest as text
            text(s.mid(lt));
            break;
        }
        tag(s.mid(lt + 1, gt - lt - 1));
        i = gt + 1;
    }
}

QList<QStringList> OsisPage::finish() {
    flush();
    QList<QStringList> out;
    for (const QStringList& b : blocks_) {
        // A block that holds only its page marker still counts a page, so keep it.
        if (!b.isEmpty())
            out.append(b);
    }
    // Reset to one empty block, so the same object can start a new book.
    blocks_ = {QStringList()};
    return out;
}

void OsisPage::flush() {
    if (curHasText_) {
        QString line = cur_;
        // Trailing spaces are trimmed, then still-open inline tags are closed innermost first.
        // inline_ itself is kept, so the next paragraph reopens them.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        for (qsizetype k = inline_.size() - 1; k >= 0; --k) {
            if (!inline_[k].isEmpty())
                line += u"</" + inline_[k] + u'>';
        }
        blocks_.last().append(QString(u"<p>" + line + u"</p>"));
    }
    // Cleared even without text, so inline tags opened before any text leave nothing behind.
    cur_.clear();
    curStarted_ = false;
    curHasText_ = false;
}

void OsisPage::text(QStringView raw) {
    // Entities are decoded before spaces collapse and escaped again below, so "&amp;" survives as
    // one escaped character.
    const QString t = collapseSpaces(decodeEntities(raw));
    if (t.isEmpty())
        return;
    // Inside a title, text collects for the heading and never enters a paragraph.
    if (inTitle_) {
        titleText_ += t;
        return;
    }
    // A lone space before any text in a paragraph is dropped.
    if (!curHasText_ && t == u" ")
        return;
    // On the first text of a paragraph, the inline tags still open are written first.
    if (!curStarted_) {
        for (const QString& name : std::as_const(inline_)) {
            if (!name.isEmpty())
                cur_ += u'<' + name + u'>';
        }
        curStarted_ = true;
    }
    QString e = escape(t);
    // Leading spaces go at a paragraph's start; later, one of two adjacent spaces across runs is
    // removed.
    if (!curHasText_) {
        while (!e.isEmpty() && e.front().isSpace())
            e.remove(0, 1);
    } else if (cur_.endsWith(u' ') && e.startsWith(u' ')) {
        e.remove(0, 1);
    }
    cur_ += e;
    curHasText_ = true;
}

void OsisPage::openInline(const QString& name) {
    // An empty name, used for hi types other than bold and italic, is pushed so closeInline stays
    // paired, but emits no tag.
    inline_.append(name);
    if (curStarted_ && !name.isEmpty())
        cur_ += u'<' + name + u'>';
}

void OsisPage::closeInline() {
    // A closing hi with nothing open is ignored.
    if (inline_.isEmpty())
        return;
    const QString name = inline_.takeLast();
    if (curStarted_ && !name.isEmpty())
        cur_ += u"</" + name + u'>';
}

void OsisPage::tag(QStringView tagText) {
    // "/hi" is closing and "lb/" self-closing; the name runs up to the first whitespace.
    const bool closing = tagText.startsWith(u'/');
    const bool selfClosing = tagText.endsWith(u'/');
    QStringView body = tagText.mid(closing ? 1 : 0);
    if (selfClosing)
        body.chop(1);
    qsizetype nameEnd = 0;
    while (nameEnd < body.size() && !body.at(nameEnd).isSpace())
        ++nameEnd;
    const QStringView name = body.left(nameEnd);

    // An opening title flushes the paragraph; the closing one emits a heading only when the
    // collected text is non-blank. A self-closing title does nothing.
    if (name == u"title") {
        if (!closing && !selfClosing) {
            flush();
            inTitle_ = true;
            titleType_ = attribute(body, u"type");
            titleText_.clear();
        } else if (closing && inTitle_) {
            inTitle_ = false;
            if (!collapseSpaces(titleText_).trimmed().isEmpty()) {
                if (breakBeforeTitles_)
                    breakPage();
                heading(headingClass(titleType_), titleText_);
            }
        }
        return;
    }
    if (inTitle_)
        return; // markup inside a title is dropped, its text kept
    // A self-closing hi changes nothing.
    if (name == u"hi") {
        if (closing)
            closeInline();
        else if (!selfClosing) {
            const QString type = attribute(body, u"type");
            openInline(type == u"bold"     ? QStringLiteral("b")
                       : type == u"italic" ? QStringLiteral("i")
                                           : QString());
        }
        return;
    }
    // Both opening and closing row end the paragraph, so each table row becomes its own paragraph.
    if (name == u"row") {
        flush();
        firstCell_ = true;
        return;
    }
    if (name == u"cell") {
        if (!closing) {
            // Cells after the first in a row are joined with a single space into the same
            // paragraph.
            if (!firstCell_ && curHasText_ && !cur_.endsWith(u' '))
                cur_ += u' ';
            firstCell_ = false;
        }
        return;
    }
    // Block-level markup ends the paragraph; anything else (references, words, milestones) is
    // dropped and its text kept.
    if (name == u"div" || name == u"chapter" || name == u"table" || name == u"list" ||
        name == u"item" || name == u"l" || name == u"lg" || name == u"p" || name == u"lb")
        flush();
}
