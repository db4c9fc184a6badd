/*
 * Checks two dialog helpers: turning a Windows-style filter string into Qt name filters, and a
 * long work that holds key input from widgets while it lives and hands it on once it ends.
 */
#include "LongWork.h"
#include "QtDialogs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, ConvertsWindowsFiltersToQtNameFilters) {
    struct Case {
        QString windows;
        QStringList qt;
    };
    // Each name and its patterns make one filter: commas and semicolons part the patterns, "*.*"
    // becomes "*", and a trailing bar adds nothing.
    const Case cases[] = {
        {QStringLiteral("Книги|*.htm,*.html|Все файлы|*.*"),
         {QStringLiteral("Книги (*.htm *.html)"), QStringLiteral("Все файлы (*)")}},
        {QStringLiteral("Текст|*.txt;*.TXT"), {QStringLiteral("Текст (*.txt *.TXT)")}},
        {QStringLiteral("Страница|*.htm|"), {QStringLiteral("Страница (*.htm)")}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtDialogs::qtFilters(c.windows), c.qt) << c.windows.toStdString();
}

} // namespace

TEST(LongWork, HoldsInputUntilDoneAndTakesEscAsCancel) {
    QLineEdit edit;
    edit.show();
    {
        LongWork work;
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        EXPECT_TRUE(edit.text().isEmpty()); // held while the work runs
        EXPECT_FALSE(work.cancelled());
        QTest::keyClick(&edit, Qt::Key_Escape);
        EXPECT_TRUE(work.cancelled());
    }
    // The held keys reach the edit only after the work ends and the event loop runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), QStringLiteral("ab")); // delivered afterwards, in order
}
