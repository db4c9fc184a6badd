/*
 * Answers questions about a translation folder by testing for marker files: 01.htm for the Old
 * Testament, 40.htm for the New, hebrew.htm for companion pages and R40.htm for installed parallel
 * passages. Every test goes through existing, which takes the path Paths::resolve builds and keeps
 * it only when that path exists. InstallParallelPassages uses these tests to pick a store and
 * copies it with FileOperation. missingStoreWarnings reports the stores that are absent.
 */
#include "BibleTranslations.h"

#include "FileOperation.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>

namespace BibleTranslations {

QString existing(const QString& folder, const QString& name) {
    const QString p = Paths::resolve(folder, name);
    return QFileInfo::exists(p) ? p : QString();
}

static bool has(const QString& folder, const char* name) {
    return !existing(folder, QLatin1String(name)).isEmpty();
}

bool hasOldTestament(const QString& translationFolder) {
    return has(translationFolder, "01.htm");
}

bool hasNewTestament(const QString& translationFolder) {
    return has(translationFolder, "40.htm");
}

bool hasCompanionPages(const QString& translationFolder) {
    return has(translationFolder, "hebrew.htm");
}

QString companionPage(bool newTestament) {
    return newTestament ? QStringLiteral("greek.htm") : QStringLiteral("hebrew.htm");
}

QString companionTitle(bool newTestament) {
    return newTestament ? QStringLiteral("greek") : QStringLiteral("hebrew");
}

// Plain exact comparisons, so a name differing in case or spacing enables nothing.
bool strongEnabled(const QString& translation) {
    return translation == QStringView(kStrong) || translation == QStringView(kSynodal);
}

bool strongPressed(const QString& translation) {
    return translation == QStringView(kStrong);
}

QString header(const QString& translation, const QString& bookName) {
    return QStringLiteral("  ") + translation + QStringLiteral(" : ") + bookName;
}

Install InstallParallelPassages(const QString& bibleFolder, const QString& translationFolder) {
    // R40.htm alone decides: once it is present nothing is copied again, even if other pages are
    // missing.
    if (has(translationFolder, "R40.htm"))
        return Install::AlreadyThere;
    if (!hasNewTestament(translationFolder))
        return Install::NothingToCopy;
    // A translation with both 01.htm and 40.htm takes ppb; one with 40.htm alone takes ppn.
    const QString store =
        existing(bibleFolder, hasOldTestament(translationFolder) ? QStringLiteral("ppb")
                                                                 : QStringLiteral("ppn"));
    if (store.isEmpty() || !QFileInfo(store).isDir())
        return Install::NothingToCopy;
    // The marker goes last, and only after everything else went through: a copy that fails
    // halfway leaves the translation without it, so the next use tries again.
    QStringList sources;
    QString marker;
    // Takes only files, hidden ones included, sorted by name, so subfolders of the store are not
    // copied.
    const QStringList names = QDir(store).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = store + u'/' + name;
        if (name.compare(QLatin1String("R40.htm"), Qt::CaseInsensitive) == 0)
            marker = path;
        else
            sources << path;
    }
    // Each empty list is skipped. A store holding only R40.htm therefore copies just the marker,
    // and an empty store returns Copied with nothing copied.
    if (!sources.isEmpty() && FileOperation::runQuiet(FileOperation::Op::Copy, sources,
                                                      translationFolder) != FileOperation::Done)
        return Install::Failed;
    if (!marker.isEmpty() && FileOperation::runQuiet(FileOperation::Op::Copy, {marker},
                                                     translationFolder) != FileOperation::Done)
        return Install::Failed;
    return Install::Copied;
}

QStringList missingStoreWarnings(const QString& bibleFolder) {
    // Gives one warning per missing store, ppb first; an empty list means both stores are there.
    QStringList out;
    if (existing(bibleFolder, QStringLiteral("ppb")).isEmpty())
        out << QStringLiteral("Параллельные места для Библии отсутстсвуют!");
    if (existing(bibleFolder, QStringLiteral("ppn")).isEmpty())
        out << QStringLiteral("Параллельные места для Нового Завета отсутстсвуют!");
    return out;
}

} // namespace BibleTranslations
