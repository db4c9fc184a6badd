/*
 * Tests the book tables and the translation rules. BibleBooks maps numbers 1 to 66 to Russian
 * captions, page names and OSIS abbreviations. The Strong's button follows exact translation
 * names, and InstallParallelPassages copies R-pages from the ppb or ppn store into a translation
 * folder according to which testaments it holds. Once R40.htm is in place no further copy is made,
 * so a failed copy must leave it absent and the next call must try again.
 */
#include "BibleTranslations.h"
#include "BibleBooks.h"
#include "TempLibrary.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace BT = BibleTranslations;

// The numbering puts James at 45 and Romans at 52, so the general epistles come before Paul's.
TEST(BibleBooks, TablesInTheProgramsOrder) {
    EXPECT_EQ(BibleBooks::caption(1), QStringLiteral("Бытие"));
    EXPECT_EQ(BibleBooks::caption(39), QStringLiteral("Малахия"));
    EXPECT_EQ(BibleBooks::caption(45), QStringLiteral("Иакова"));
    EXPECT_EQ(BibleBooks::caption(52), QStringLiteral("Римлянам"));
    EXPECT_EQ(BibleBooks::caption(66), QStringLiteral("Откровение"));
    // Page names are padded to two digits.
    EXPECT_EQ(BibleBooks::fileName(9), QStringLiteral("09.htm"));
    EXPECT_EQ(BibleBooks::fromOsis(u"Jas"), 45);
    EXPECT_EQ(BibleBooks::fromOsis(u"Rom"), 52);
    // An abbreviation outside the table, such as Tob, gives 0.
    EXPECT_EQ(BibleBooks::fromOsis(u"Tob"), 0);
    // Numbers outside 1 to 66 give an empty caption.
    EXPECT_TRUE(BibleBooks::caption(0).isEmpty());
    EXPECT_TRUE(BibleBooks::caption(67).isEmpty());
}

TEST(BibleTranslations, StrongButtonFollowsTheExactNames) {
    struct Case {
        const char16_t* name;
        bool enabled, pressed;
    } cases[] = {{u"Стронг", true, true},
                 {u"Синодальный", true, false},
                 {u"стронг", false, false},
                 {u"Синодальный ", false, false},
                 {u"Новый Завет (WEB)", false, false}};
    // Only the two exact names enable the button; case and a trailing blank matter, and only the
    // first name starts pressed.
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(BT::strongEnabled(name), c.enabled) << name.toStdString();
        EXPECT_EQ(BT::strongPressed(name), c.pressed) << name.toStdString();
    }
    // The header is two blanks, the translation, " : " and the book.
    EXPECT_EQ(BT::header(QStringLiteral("Стронг"), QStringLiteral("Иов")),
              QStringLiteral("  Стронг : Иов"));
    EXPECT_EQ(BT::companionPage(false), QStringLiteral("hebrew.htm"));
    EXPECT_EQ(BT::companionTitle(true), QStringLiteral("greek"));
}

class ParallelPassages : public ::testing::Test {
protected:
    TempLibrary lib;
    QString bible() const { return lib.path(QStringLiteral("Bible")); }
    QString folder(const char* name) const {
        return lib.path(QStringLiteral("Bible/") + QString::fromUtf8(name));
    }
    // Two stores: ppb has Genesis and Matthew pages, ppn only Matthew.
    void stores() {
        lib.write(QStringLiteral("Bible/ppb/R01.htm"), "ppb 1");
        lib.write(QStringLiteral("Bible/ppb/R40.htm"), "ppb 40");
        lib.write(QStringLiteral("Bible/ppn/R40.htm"), "ppn 40");
    }
};

TEST_F(ParallelPassages, EachTranslationGetsItsStoreOnce) {
    stores();
    lib.write(QStringLiteral("Bible/Полный/01.htm"), "");
    lib.write(QStringLiteral("Bible/Полный/40.htm"), "");
    lib.write(QStringLiteral("Bible/НЗ/40.htm"), "");
    lib.write(QStringLiteral("Bible/ВЗ/01.htm"), "");
    // A translation with both testaments takes its pages from ppb.
    EXPECT_EQ(BT::InstallParallelPassages(bible(), folder("Полный")), BT::Install::Copied);
    EXPECT_EQ(lib.read(QStringLiteral("Bible/Полный/R01.htm")), QByteArray("ppb 1"));
    // Installed: R40.htm stops every further copy, whatever the store holds now.
    lib.write(QStringLiteral("Bible/ppb/R01.htm"), "changed");
    EXPECT_EQ(BT::InstallParallelPassages(bible(), folder("Полный")), BT::Install::AlreadyThere);
    EXPECT_EQ(lib.read(QStringLiteral("Bible/Полный/R01.htm")), QByteArray("ppb 1"));

    // The testaments are judged by which book pages the folder has.
    EXPECT_TRUE(BT::hasNewTestament(folder("НЗ")));
    EXPECT_FALSE(BT::hasOldTestament(folder("НЗ")));
    // A New Testament translation takes ppn and gets no Old Testament R-page.
    EXPECT_EQ(BT::InstallParallelPassages(bible(), folder("НЗ")), BT::Install::Copied);
    EXPECT_EQ(lib.read(QStringLiteral("Bible/НЗ/R40.htm")), QByteArray("ppn 40"));
    EXPECT_FALSE(lib.exists(QStringLiteral("Bible/НЗ/R01.htm")));
    // A translation without the New Testament receives nothing.
    EXPECT_EQ(BT::InstallParallelPassages(bible(), folder("ВЗ")), BT::Install::NothingToCopy);
    EXPECT_FALSE(lib.exists(QStringLiteral("Bible/ВЗ/R01.htm")));
    // With both stores present there is nothing to warn about.
    EXPECT_TRUE(BT::missingStoreWarnings(bible()).isEmpty());
}

TEST_F(ParallelPassages, MissingStoresAndNamesInOtherCase) {
    // Folder and extensions differ in case and are still recognized.
    lib.write(QStringLiteral("bible/Т/01.HTM"), "");
    lib.write(QStringLiteral("bible/Т/40.Htm"), "");
    EXPECT_TRUE(BT::hasOldTestament(lib.path(QStringLiteral("bible/Т"))));
    // With no store at all nothing is copied.
    EXPECT_EQ(BT::InstallParallelPassages(lib.path(QStringLiteral("bible")),
                                          lib.path(QStringLiteral("bible/Т"))),
              BT::Install::NothingToCopy);
    // One warning per missing store, the whole-Bible one first.
    EXPECT_EQ(BT::missingStoreWarnings(lib.path(QStringLiteral("bible"))),
              QStringList({QStringLiteral("Параллельные места для Библии отсутстсвуют!"),
                           QStringLiteral("Параллельные места для Нового Завета "
                                          "отсутстсвуют!")}));
    // A store spelled in capitals is found too, leaving one warning.
    lib.write(QStringLiteral("bible/PPB/R40.htm"), "x");
    EXPECT_EQ(BT::InstallParallelPassages(lib.path(QStringLiteral("bible")),
                                          lib.path(QStringLiteral("bible/Т"))),
              BT::Install::Copied);
    EXPECT_EQ(BT::missingStoreWarnings(lib.path(QStringLiteral("bible"))).size(), 1);
}

TEST_F(ParallelPassages, AFailedCopyLeavesNoMarkerAndIsTriedAgain) {
    stores();
    lib.write(QStringLiteral("Bible/Т/01.htm"), "");
    lib.write(QStringLiteral("Bible/Т/40.htm"), "");
    // A page that cannot be replaced: the immutable flag stops root too.
    const QString locked = lib.write(QStringLiteral("Bible/Т/R01.htm"), "locked");
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}) != 0)
        GTEST_SKIP() << "chattr +i does not work here";
    // After the failed copy R40.htm is absent, so nothing marks the translation as done.
    EXPECT_EQ(BT::InstallParallelPassages(bible(), folder("Т")), BT::Install::Failed);
    EXPECT_FALSE(lib.exists(QStringLiteral("Bible/Т/R40.htm")));
    // With the flag lifted the next call copies both pages.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
    EXPECT_EQ(BT::InstallParallelPassages(bible(), folder("Т")), BT::Install::Copied);
    EXPECT_EQ(lib.read(QStringLiteral("Bible/Т/R01.htm")), QByteArray("ppb 1"));
    EXPECT_EQ(lib.read(QStringLiteral("Bible/Т/R40.htm")), QByteArray("ppb 40"));
}
