/*
 * Checks AddToSearchHistory on a table of cases. A text goes to the front of the list, and the
 * call returns true, only when no single item already contains it. The comparison keeps case, and
 * a full list of ten loses its last item to make room.
 */
#include "SearchHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchHistory, InsertsOnlyTextsNotYetContained) {
    struct Case {
        const char* name;
        QStringList before;
        QString text;
        bool inserted;
        QStringList after;
    };
    // Ten distinct items, none of which contains the new text, so the insert must push the last,
    // oldest item out.
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("текст %1").arg(i);
    QStringList tenAfter = ten;
    tenAfter.prepend(QStringLiteral("новое"));
    tenAfter.removeLast();
    const QList<Case> cases{
        {"Empty", {}, QStringLiteral("слово"), true, {QStringLiteral("слово")}},
        {"NewGoesFirst",
         {QStringLiteral("вера")},
         QStringLiteral("слово"),
         true,
         {QStringLiteral("слово"), QStringLiteral("вера")}},
        {"PartOfLongerItem",
         {QStringLiteral("благословение")},
         QStringLiteral("слов"),
         false,
         {QStringLiteral("благословение")}},
        {"SameItem",
         {QStringLiteral("а"), QStringLiteral("слово")},
         QStringLiteral("слово"),
         false,
         {QStringLiteral("а"), QStringLiteral("слово")}},
        {"CaseCounts",
         {QStringLiteral("слово")},
         QStringLiteral("Слово"),
         true,
         {QStringLiteral("Слово"), QStringLiteral("слово")}},
        {"AcrossItemsIsNotContained",
         {QStringLiteral("а б"), QStringLiteral("в г")},
         QStringLiteral("б в"),
         true,
         {QStringLiteral("б в"), QStringLiteral("а б"), QStringLiteral("в г")}},
        {"KeepsTen", ten, QStringLiteral("новое"), true, tenAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddToSearchHistory changes the list in place, so each case works on its own copy of
        // before.
        QStringList items = c.before;
        EXPECT_EQ(AddToSearchHistory(items, c.text), c.inserted);
        EXPECT_EQ(items, c.after);
    }
}

} // namespace
