#pragma once

#include <QString>
#include <QStringList>

// The rules of the Bible folder: which Testaments a translation has, the two translations the
// Strong button switches between, the companion pages of the lower frame and the parallel
// passages copied into a translation from the stores ppb and ppn. Names of files are found
// without regard to case.
namespace BibleTranslations {

inline constexpr char16_t kSynodal[] = u"Синодальный";
inline constexpr char16_t kStrong[] = u"Стронг";

// The file name inside folder, resolved without regard to case, when it exists; else empty.
QString existing(const QString& folder, const QString& name);

bool hasOldTestament(const QString& translationFolder); // 01.htm
bool hasNewTestament(const QString& translationFolder); // 40.htm
// The translation has Hebrew and Greek companion pages (hebrew.htm).
bool hasCompanionPages(const QString& translationFolder);
// The companion page for a book of the Old ("hebrew.htm") or New ("greek.htm") Testament, and
// the title that page (and every dictionary page of the same language) carries.
QString companionPage(bool newTestament);
QString companionTitle(bool newTestament);

// The Strong button: enabled for the two named translations, pressed for "Стронг" (exact).
bool strongEnabled(const QString& translation);
bool strongPressed(const QString& translation);

// The header above the view: two blanks, the translation, " : " and the book.
QString header(const QString& translation, const QString& bookName);

enum class Install {
    AlreadyThere, // R40.htm is in the translation
    Copied,
    NothingToCopy, // no fitting store, or a translation without the New Testament
    Failed,
};
// Copies the pages of the fitting store (ppb for both Testaments, ppn for the New Testament
// only) into the translation, unless it holds R40.htm already. R40.htm is copied last, once
// every other page is in place.
Install InstallParallelPassages(const QString& bibleFolder, const QString& translationFolder);
// The warnings shown with the panel for stores that are missing.
QStringList missingStoreWarnings(const QString& bibleFolder);

} // namespace BibleTranslations
