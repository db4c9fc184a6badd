/*
 * Finds the shipped share folder relative to the executable and brings its files into a library
 * without overwriting anything the library already has. It also rewrites help pages line by line
 * through TextFile::writeLines. Each failure is thrown as an IoError naming the path, for the
 * caller to report.
 */
#include "ShippedFiles.h"

#include "IoError.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ShippedFiles {

QString ShareFolder() {
    // For an executable in /usr/bin this gives /usr/share/dedeved; any path that is not a folder
    // yields an empty string.
    const QString dir = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/../share/dedeved"));
    return QFileInfo(dir).isDir() ? dir : QString();
}

int CopyMissing(const QString& shareFolder, const QString& libraryFolder) {
    // With no share folder the function returns 0 and leaves the library untouched.
    if (shareFolder.isEmpty())
        return 0;
    const QDir share(shareFolder);
    int copied = 0;
    QDirIterator it(shareFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = libraryFolder + u'/' + share.relativeFilePath(source);
        // Whatever the library holds under that name is its own: a page, or a folder.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (!QDir().mkpath(QFileInfo(target).path()))
            throw IoError(QFileInfo(target).path(), QStringLiteral("не удалось создать папку"));
        QFile from(source);
        if (!from.copy(target))
            throw IoError(target, from.errorString());
        // Gives the owner write access, so copies taken from a read-only installation can still be
        // edited in the library.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
        ++copied;
    }
    return copied;
}

void ConvertHelpPages(const QString& sourceFolder, const QString& targetFolder) {
    if (!QDir().mkpath(targetFolder))
        throw IoError(targetFolder, QStringLiteral("не удалось создать папку"));
    // Only the top-level files are read, in name order; sub-folders are not entered.
    const QStringList names = QDir(sourceFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(sourceFolder + u'/' + name);
        if (!f.open(QIODevice::ReadOnly))
            throw IoError(f.fileName(), f.errorString());
        QString text = QString::fromUtf8(f.readAll());
        // CR LF becomes LF before the split, and a trailing empty piece is dropped so a final
        // newline adds no blank line. For example, "a\r\nb\r\n" gives ["a", "b"].
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        TextFile::writeLines(targetFolder + u'/' + name, lines);
    }
}

} // namespace ShippedFiles
