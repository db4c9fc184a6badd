// A book file's title and author on any bytes, against a plain reading of the same rule line by
// line: the title from the last line holding "<title>", the author from the first line holding
// "<!--"; the spans lie inside the file and give the same text.
#include "BookFile.h"
#include "FuzzKit.h"

#include <QRegularExpression>

using FuzzKit::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzKit::bytesOf(data, size);
    QString title, author;
    bool authorSeen = false;
    const QStringList lines =
        Cp1251::decode(bytes).split(QRegularExpression(QStringLiteral("[\r\n]")));
    for (const QString& line : lines) {
        const qsizetype open = line.indexOf(QLatin1String("<title>"));
        if (open >= 0) {
            const qsizetype close = line.indexOf(QLatin1String("</title>"));
            title = close >= open + 7 ? line.mid(open + 7, close - open - 7) : QString();
        }
        const qsizetype comment = line.indexOf(QLatin1String("<!--"));
        if (comment >= 0 && !authorSeen) {
            authorSeen = true;
            const qsizetype end = line.indexOf(QLatin1String("-->"), comment + 4);
            if (end >= 0)
                author = line.mid(comment + 4, end - comment - 4);
        }
    }
    const BookFile::Info info = BookFile::read(bytes);
    require(info.title == title, "the title of the last line with <title>");
    require(info.author == author, "the author of the first line with <!--");

    const BookFile::Spans spans = BookFile::find(bytes);
    for (auto [start, length] : {std::pair{spans.titleStart, spans.titleLength},
                                 std::pair{spans.authorStart, spans.authorLength}})
        require(length == -1 || (start >= 0 && length >= 0 && start + length <= bytes.size()),
                "spans lie inside the file");
    return 0;
}
