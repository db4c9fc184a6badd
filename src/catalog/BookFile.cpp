/*
 * Pulls a book's title and author out of its raw bytes without decoding the whole file. find
 * locates both as byte spans using memmem and the line helpers, and read decodes just those spans
 * from 1251. The title and author are searched independently, so a file may yield one without the
 * other.
 */
#include "BookFile.h"

#include "Cp1251.h"

#include <cstring>
#include <string.h>

namespace {

constexpr char kTitleOpen[] = "<title>";
constexpr char kTitleClose[] = "</title>";
constexpr char kCommentOpen[] = "<!--";
constexpr char kCommentClose[] = "-->";

// First occurrence of needle in s[from, to); -1 when absent. glibc's memmem is the fastest
// search we have for short needles.
qsizetype findIn(const char* s, qsizetype from, qsizetype to, const char* needle,
                 qsizetype needleLength) {
    // Also catches a range that is empty or reversed, which would otherwise give memmem a wrapped
    // size.
    if (to - from < needleLength)
        return -1;
    const void* hit = ::memmem(s + from, size_t(to - from), needle, size_t(needleLength));
    return hit ? static_cast<const char*>(hit) - s : -1;
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

qsizetype lineStart(const char* s, qsizetype pos) {
    while (pos > 0 && !isLineBreak(s[pos - 1]))
        --pos;
    return pos;
}

qsizetype lineEnd(const char* s, qsizetype n, qsizetype pos) {
    while (pos < n && !isLineBreak(s[pos]))
        ++pos;
    return pos;
}

} // namespace

namespace BookFile {

Spans find(QByteArrayView bytes) {
    Spans spans;
    const char* s = bytes.data();
    const qsizetype n = bytes.size();
    const qsizetype openLength = sizeof kTitleOpen - 1;

    // The last "<title>" of the file lies on the last line that holds one.
    qsizetype last = -1;
    // Each search resumes past the previous hit, so last ends at the final "<title>" in the file.
    for (qsizetype hit = findIn(s, 0, n, kTitleOpen, openLength); hit >= 0;
         hit = findIn(s, hit + openLength, n, kTitleOpen, openLength))
        last = hit;
    if (last >= 0) {
        const qsizetype from = lineStart(s, last);
        const qsizetype to = lineEnd(s, n, last);
        // open is the first "<title>" on that line, which is last itself unless the line holds
        // more than one; close is the first "</title>" on the line. Example: "<title>Job</title>"
        // at the start of a line gives open 0 and close 10, so the title spans bytes 7 to 9,
        // "Job".
        const qsizetype open = findIn(s, from, to, kTitleOpen, openLength);
        const qsizetype close = findIn(s, from, to, kTitleClose, sizeof kTitleClose - 1);
        // A missing "</title>" (close -1), or one lying before the open tag's end, leaves
        // titleLength at -1.
        if (close >= open + openLength) {
            spans.titleStart = open + openLength;
            spans.titleLength = close - spans.titleStart;
        }
    }

    const qsizetype comment = findIn(s, 0, n, kCommentOpen, sizeof kCommentOpen - 1);
    if (comment >= 0) {
        const qsizetype start = comment + qsizetype(sizeof kCommentOpen - 1);
        // Only the first "<!--" counts. If its "-->" is not on the same line there is no author,
        // even when a later comment would have one.
        const qsizetype to = lineEnd(s, n, comment);
        const qsizetype close = findIn(s, start, to, kCommentClose, sizeof kCommentClose - 1);
        if (close >= 0) {
            spans.authorStart = start;
            spans.authorLength = close - start;
        }
    }
    return spans;
}

Info read(QByteArrayView bytes) {
    const Spans spans = find(bytes);
    Info info;
    // A zero-length span, such as the one from "<title></title>", leaves the field empty, the same
    // as no title.
    if (spans.titleLength > 0)
        info.title = Cp1251::decode(bytes.sliced(spans.titleStart, spans.titleLength));
    if (spans.authorLength > 0)
        info.author = Cp1251::decode(bytes.sliced(spans.authorStart, spans.authorLength));
    return info;
}

} // namespace BookFile
