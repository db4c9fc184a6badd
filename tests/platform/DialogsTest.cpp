#include "QtDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(QtDialogs, ConvertsWindowsFiltersToQtNameFilters) {
    struct Case {
        QString windows;
        QStringList qt;
    };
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
