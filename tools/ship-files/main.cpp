// ship-files SOURCE_ROOT SHARE_FOLDER
// Lays out the files the program ships beside itself: the help pages as the library keeps them
// (Windows-1251, CR LF), the page templates and the About picture.
#include "IoError.h"
#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw IoError(to, QStringLiteral("cannot copy ") + from);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: ship-files SOURCE_ROOT SHARE_FOLDER\n", stderr);
        return 2;
    }
    const QString source = args[1];
    const QString share = args[2];
    try {
        QDir(share).removeRecursively();
        ShippedFiles::ConvertHelpPages(source + QStringLiteral("/resources/help"),
                                       share + QStringLiteral("/help"));
        copyFile(source + QStringLiteral("/resources/about.jpg"),
                 share + QStringLiteral("/about.jpg"));
        copyFile(source + QStringLiteral("/resources/templates/bottom.htm"),
                 share + QStringLiteral("/templates/bottom.htm"));
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
