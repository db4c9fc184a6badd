// The editor's HTML tools on a 10 MB page in the markup a word processor saves (styled
// paragraphs, spans, fillers, XML islands, conditional comments, tables), each timed as the
// user waits for it: the file read as 1251 text, the command on its lines, the result written.
// Beside each, in the same run, HTML Tidy cleans the same file (-raw, since the page is 1251;
// its exit status 1 for warnings is no failure; the word processor's own tags are declared to it,
// since without that it refuses the page and writes nothing).
// Usage: bench_editor_tools DATA_DIR [RUNS]
#include "BenchTiming.h"
#include "EditorDocument.h"
#include "EditorTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace BenchTiming;

namespace {

// About 10 MB: a head with styles and an XML island, then chapters of styled paragraphs.
void makePage(const QString& path) {
    QString text;
    // Reserving 11 M characters up front keeps the loop, which stops just past 10 M, from
    // reallocating the growing string again and again.
    text.reserve(11 * 1024 * 1024);
    // The head holds the Office namespaces, the 1251 meta tag, a conditional-comment XML island
    // and a commented-out style block, the constructs the clean-up tools deal with.
    text += QStringLiteral(
        "<html xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:"
        "office:office\" xmlns:w=\"urn:schemas-microsoft-com:office:word\">\n<head>\n"
        "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">\n"
        "<title>Поучения</title>\n<!--[if gte mso 9]><xml>\n <o:DocumentProperties>\n"
        "  <o:Author>Составитель</o:Author>\n </o:DocumentProperties>\n</xml><![endif]-->\n"
        "<style>\n<!--\np.MsoNormal, li.MsoNormal {margin:0cm; font-size:12.0pt;}\n-->\n"
        "</style>\n</head>\n\n<body lang=RU style='tab-interval:35.4pt'>\n\n"
        "<div class=WordSection1>\n\n");
    int chapter = 0;
    // The size is checked only between chapters and counts UTF-16 characters, not file bytes, so
    // the text ends up to one chapter past 10 MiB characters.
    while (text.size() < 10 * 1024 * 1024) {
        ++chapter;
        text += QStringLiteral("<h1 class=MsoTitle align=center style='text-align:center'><a "
                               "name=\"_Toc%1\"><span style='font-family:\"Times New Roman\"'>"
                               "Глава %1</span></a><o:p></o:p></h1>\n\n")
                    .arg(chapter);
        // Forty styled paragraphs per chapter, each numbered 1 to 40 through %1.
        for (int i = 0; i < 40; ++i) {
            text += QStringLiteral(
                        "<p class=MsoNormal style='text-align:justify;text-indent:35.4pt'><span "
                        "style='font-size:14.0pt;font-family:\"Times New Roman\",serif'>Блаженны "
                        "нищие духом, ибо их есть Царство Небесное. Блаженны плачущие, ибо они "
                        "утешатся."
                        "  Блаженны <b>кроткие</b>, ибо они наследуют землю (стих %1).<o:p></o:p>"
                        "</span></p>\n\n")
                        .arg(i + 1);
            // True for i = 9, 19, 29 and 39, so four times per chapter an empty filler paragraph
            // and a VML shape with its img fallback follow.
            if (i % 10 == 9)
                text += QStringLiteral(
                    "<p class=MsoNormal><o:p>&nbsp;</o:p></p>\n\n<p class=MsoNormal "
                    "align=center style='text-align:center'><!--[if gte vml 1]><v:shape id=\"_x"
                    "0000_i1025\" type=\"#_x0000_t75\" style='width:100pt;height:21pt'>\n "
                    "<v:imagedata src=\"page_files/image001.png\" o:title=\"\"/>\n</v:shape>"
                    "<![endif]--><![if !vml]><img width=100 height=21 src=\"page_files/image002"
                    ".gif\" v:shapes=\"_x0000_i1025\"><![endif]><o:p></o:p></p>\n\n");
        }
        text += QStringLiteral(
            "<table class=MsoTableGrid border=1 cellspacing=0 cellpadding=0 style='border-"
            "collapse:collapse;border:none'>\n <tr style='mso-yfti-irow:0'>\n  <td width=319 "
            "valign=top style='width:239.25pt;padding:0cm 5.4pt 0cm 5.4pt'>\n  <p "
            "class=MsoNormal><span lang=EN-US>Псалом</span></p>\n  </td>\n  <td width=319 "
            "valign=top style='width:239.3pt'>\n  <p class=MsoNormal>Стих<o:p></o:p></p>\n  "
            "</td>\n </tr>\n</table>\n\n");
    }
    text += QStringLiteral("</div>\n\n</body>\n\n</html>\n");
    EditorText::write(path, text);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_editor_tools DATA_DIR [RUNS]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // A RUNS below 5 is raised to 5 (so "2" gives 5); without the argument 7 runs are made.
    const int runs = argc > 2 ? std::max(5, atoi(argv[2])) : 7;
    QDir().mkpath(dir);
    const QString page = dir + QStringLiteral("/word-page.htm");
    // The page is generated only when absent, so later runs reuse the same file; deleting it makes
    // a new one.
    if (!QFile::exists(page))
        makePage(page);
    const QString out = dir + QStringLiteral("/out.htm");
    const QString tidyOut = dir + QStringLiteral("/tidy-out.htm");
    std::printf("page: %s (%lld bytes), %d runs\n", qPrintable(page),
                static_cast<long long>(QFileInfo(page).size()), runs);

    // Each call reads the page again and writes out.htm, so reading, splitting into lines, the
    // tool itself, joining and writing all fall inside the timed step.
    auto runTool = [&](const std::function<QStringList(const QStringList&)>& tool) {
        const QStringList lines = EditorLines(EditorText::read(page));
        EditorText::write(out, EditorTextOf(tool(lines)));
    };
    auto runTidy = [&] {
        QProcess p;
        p.start(QStringLiteral("tidy"),
                {QStringLiteral("-raw"), QStringLiteral("-quiet"), QStringLiteral("-wrap"),
                 QStringLiteral("0"), QStringLiteral("--new-inline-tags"),
                 QStringLiteral("o:p,v:shape,v:imagedata"), QStringLiteral("-o"), tidyOut, page});
        p.waitForFinished(-1);
        // An exit code of 1 only means warnings and is accepted; a higher code or an abnormal exit
        // is reported with the first 300 bytes of tidy's stderr.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1)
            std::fprintf(stderr, "tidy failed: %d %s\n", p.exitCode(),
                         p.readAllStandardError().left(300).constData());
    };
    const std::function<QStringList(const QStringList&)> clean = [](const QStringList& l) {
        return CleanWordMarkup(l, WordCleanOptions{});
    };
    const std::function<QStringList(const QStringList&)> reformat = [](const QStringList& l) {
        return ReformatEditorLines(l);
    };

    std::vector<double> cleanMs, reformatMs, tidyMs;
    // The three measurements take turns within each round, so cache state and machine load affect
    // them alike; every round is kept, with none dropped as a warm-up.
    for (int i = 0; i < runs; ++i) {
        cleanMs.push_back(msOf([&] { runTool(clean); }));
        tidyMs.push_back(msOf(runTidy));
        reformatMs.push_back(msOf([&] { runTool(reformat); }));
    }
    // Tidy's statistics are computed once and serve as the baseline for both tools; the goal 1.0
    // is printed beside the ratio of their medians.
    const Stats tidy = stats(tidyMs);
    report("Word clean-up (ReWord)", stats(cleanMs), &tidy, "tidy", 1.0);
    report("Reformat HTML (Web1)", stats(reformatMs), &tidy, "tidy", 1.0);
    return 0;
}
