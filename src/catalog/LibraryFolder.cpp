/*
 * Picks the library folder, checks that it can be used, and keeps the last one in an INI-format
 * settings file under the key library/folder. Choose takes the first source that applies, in the
 * header's order.
 */
#include "LibraryFolder.h"

#include "CatalogRules.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace LibraryFolder {

namespace {
const QString kKey = QStringLiteral("library/folder");
} // namespace

bool HoldsCatalogs(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (CatalogRules::isCatalogName(name))
            return true;
    return false;
}

Choice Choose(const QString& argument, const QString& programFolder, const QString& remembered) {
    if (!argument.isEmpty())
        return {Source::Argument, QDir::cleanPath(QDir::current().absoluteFilePath(argument))};
    if (HoldsCatalogs(programFolder))
        return {Source::ProgramFolder, QDir::cleanPath(programFolder)};
    // A remembered library that has gone (an unplugged disk, a deleted folder) asks again.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return {Source::Remembered, QDir::cleanPath(remembered)};
    return {Source::Ask, QString()};
}

QString Problem(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("Папка библиотеки не найдена:\r\n") + folder;
    if (!info.isDir())
        return QStringLiteral("Это не папка, а файл:\r\n") + folder +
               QStringLiteral("\r\nУкажите папку библиотеки.");
    // The folder needs read permission to be listed and execute permission to be entered.
    if (!info.isReadable() || !info.isExecutable() || !QDir(folder).isReadable())
        return QStringLiteral("Нет доступа к папке библиотеки:\r\n") + folder;
    return {};
}

QString Remembered(const QString& configFile) {
    // A missing file or key gives an empty string, which Choose treats as no remembered library.
    const QSettings settings(configFile, QSettings::IniFormat);
    return settings.value(kKey).toString();
}

void Remember(const QString& configFile, const QString& folder) {
    QSettings settings(configFile, QSettings::IniFormat);
    settings.setValue(kKey, folder);
    settings.sync();
}

QString UserConfigFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/dedeved/dedeved.conf");
}

} // namespace LibraryFolder
