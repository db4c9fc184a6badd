// ship-files SOURCE_ROOT SHARE_FOLDER
// Lays out the files the program ships beside itself: the help pages as the library keeps them
// (Windows-1251, CR LF), the page templates, the About picture and the book themes.
#include "IoError.h"
#include "ShippedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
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

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        copyFile(file, to + u'/' + QDir(from).relativeFilePath(file));
    }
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
        // The stored book themes with their test page, and the first of them as the working
        // theme of a library that has none.
        copyTree(source + QStringLiteral("/resources/themes"),
                 share + QStringLiteral("/system/themes"));
        copyFile(source + QStringLiteral("/resources/themes.htm"),
                 share + QStringLiteral("/system/themes.htm"));
        for (const char* part : {"styles", "images"})
            copyTree(source + QStringLiteral("/resources/themes/Классика/") + QLatin1String(part),
                     share + QStringLiteral("/system/") + QLatin1String(part));
    } catch (const IoError& e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
