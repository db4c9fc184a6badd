// The editor's text and its find and replace on any text: the file form and the text form
// round-trip, CR LF offsets map back to the same place, Find visits what a plain scan of the
// lower-cased text finds, and Replace all makes the plain scan's replacements.
#include "EditorDocument.h"
#include "FuzzKit.h"

using FuzzKit::require;

namespace {

// Occurrences of the lower-cased needle in the lower-cased text, each search going on from
// `step` places behind the start of the previous occurrence.
QList<qsizetype> plainFind(const QString& text, const QString& needle, qsizetype step) {
    QList<qsizetype> hits;
    const QString t = Cp1251::toLower(text), n = Cp1251::toLower(needle);
    for (qsizetype at = n.isEmpty() ? -1 : t.indexOf(n, 0, Qt::CaseSensitive); at >= 0;
         at = t.indexOf(n, at + step, Qt::CaseSensitive))
        hits.append(at);
    return hits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzKit::Input in(data, size, 3);
    const QString text = EditorText::fromBytes(in.parts.at(0));
    require(!text.contains(u'\r'), "the text holds no CR");
    require(EditorText::fromBytes(EditorText::toBytes(text)) == text,
            "the text written and read again is the same");
    const qsizetype step = std::max<qsizetype>(1, text.size() / 256);
    for (qsizetype p = 0; p <= text.size(); p += step)
        require(EditorText::fromCrlf(text, EditorText::toCrlf(text, p)) == p,
                "a CR LF offset maps back to its place");

    const QString needle = in.text(1).left(64);
    EditorDocument doc;
    doc.setText(text);
    QList<qsizetype> found;
    for (qsizetype at = doc.find(needle); at >= 0 && found.size() <= text.size();
         at = doc.find(needle))
        found.append(at);
    if (!needle.contains(u'\n') && !needle.contains(u'\r'))
        require(found == plainFind(text, needle, needle.size() + 1),
                "Find visits the plain scan's occurrences");
    else
        for (qsizetype i = 1; i < found.size(); ++i)
            require(found.at(i) > found.at(i - 1), "Find moves on");

    const QString repl = in.text(2).left(64);
    qsizetype count = 0;
    const QString replaced = ReplaceAllInString(text, needle, repl, &count);
    QList<qsizetype> hits;
    if (!needle.contains(u'\n') && !needle.contains(u'\r'))
        hits = plainFind(text, needle, needle.size());
    QString expected = text;
    for (qsizetype i = hits.size() - 1; i >= 0; --i)
        expected.replace(hits.at(i), needle.size(), repl);
    require(count == hits.size() && replaced == expected,
            "Replace all makes the plain scan's replacements");
    return 0;
}
