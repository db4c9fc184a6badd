/*
 * Offers the small text helpers of the build tools: reading an attribute value from a tag's text,
 * decoding XML character references, and escaping text for HTML. Each works on a QStringView and
 * returns a new QString.
 */
#include "OsisText.h"

namespace OsisText {

QString attribute(QStringView tagText, QStringView name) {
    const QString key = name.toString() + u"=\"";
    qsizetype at = 0;
    while ((at = tagText.indexOf(key, at)) >= 0) {
        // A hit preceded by a non-space is part of a longer name: for type in <title subType="a"
        // type="b"> the first hit follows 'b' and is skipped, and the second returns b.
        if (at > 0 && !tagText.at(at - 1).isSpace()) {
            at += key.size();
            continue;
        }
        const qsizetype from = at + key.size();
        const qsizetype to = tagText.indexOf(u'"', from);
        return to < 0 ? QString() : tagText.mid(from, to - from).toString();
    }
    return QString();
}

QString decodeEntities(QStringView raw) {
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != u'&') {
            out += c;
            continue;
        }
        const qsizetype semi = raw.indexOf(u';', i);
        // A semicolon more than ten characters on, or none at all, means no reference, so the '&'
        // is copied as it is.
        if (semi < 0 || semi - i > 10) {
            out += c;
            continue;
        }
        const QStringView name = raw.mid(i + 1, semi - i - 1);
        char32_t code = 0;
        if (name == u"amp")
            code = u'&';
        else if (name == u"lt")
            code = u'<';
        else if (name == u"gt")
            code = u'>';
        else if (name == u"quot")
            code = u'"';
        else if (name == u"apos")
            code = u'\'';
        else if (name.startsWith(u'#')) {
            bool ok = false;
            const uint v = name.startsWith(u"#x") || name.startsWith(u"#X")
                               ? name.mid(2).toUInt(&ok, 16)
                               : name.mid(1).toUInt(&ok, 10);
            if (ok && v > 0 && v < 0x110000)
                code = v;
        }
        if (code == 0) {
            out += c;
            continue;
        }
        // Codes above 0xFFFF become a surrogate pair; setting i to the semicolon lets the loop
        // step past it, so "&#x41;" yields "A".
        out += QString::fromUcs4(&code, 1);
        i = semi;
    }
    return out;
}

QString escape(QStringView text) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}

} // namespace OsisText
