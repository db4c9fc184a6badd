#include "BookTableModel.h"
#include "TestUtil.h"
#include "Win1251Order.h"

#include <QPersistentModelIndex>

#include <gtest/gtest.h>

TEST(TableOrder, Cp1251ByteOrder) {
    // Each text sorts before the next one.
    const QStringList ascending = {
        "", "0", "A", "Z", "[", "a", "z", "Ё", "ё", "А", "Б", "Я", "а", "б", "ж", "я",
    };
    for (qsizetype i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LT(compareCp1251(ascending[i], ascending[i + 1]), 0)
            << ascending[i].toStdString() << " < " << ascending[i + 1].toStdString();
        EXPECT_GT(compareCp1251(ascending[i + 1], ascending[i]), 0);
    }
    EXPECT_EQ(compareCp1251("Бытие", "Бытие"), 0);
    EXPECT_LT(compareCp1251("Быт", "Бытие"), 0);
    EXPECT_LT(compareCp1251("Ёлка", "Ангел"), 0);
    // A character outside the code page counts as its "&#N;" reference.
    EXPECT_LT(compareCp1251(QString(QChar(0x4E00)), "'"), 0);
    EXPECT_GT(compareCp1251(QString(QChar(0x4E00)), "%"), 0);
}

TEST(TableOrder, ModelSortsStablyByTheChosenColumn) {
    BookTableModel model;
    model.setRows({
        bookRow("яблоко", "Б", "3"),
        bookRow("Apple", "А", "1"),
        bookRow("apple", "Б", "2"),
        bookRow("Ёж", "А", "4"),
        bookRow("Арбуз", "Б", "5"),
    });
    const auto paths = [&model] {
        QString s;
        for (const BookRow& r : model.rows())
            s += r.path;
        return s;
    };
    EXPECT_EQ(model.sortColumn(), 0);
    EXPECT_EQ(paths(), "12453");

    // Equal authors keep their present order; sorting again changes nothing.
    model.sortBy(1);
    EXPECT_EQ(paths(), "14253");
    model.sortBy(1);
    EXPECT_EQ(paths(), "14253");

    // setRows sorts by the current column.
    model.setRows({bookRow("x", "В", "1"), bookRow("y", "А", "2")});
    EXPECT_EQ(paths(), "21");
    model.sort(0, Qt::DescendingOrder); // the header click: always ascending
    EXPECT_EQ(paths(), "12");

    // Rows given with their column are sorted once, by that column.
    model.setRows({bookRow("x", "В", "1"), bookRow("y", "А", "2"), bookRow("z", "В", "3")}, 1);
    EXPECT_EQ(model.sortColumn(), 1);
    EXPECT_EQ(paths(), "213");
}

TEST(TableOrder, ModelColumnsRemovalAndPersistentIndexes) {
    BookTableModel model;
    model.setRows({bookRow("b", "x", "p2"), bookRow("a", "y", "p1", 1), bookRow("c", "z", "p3")});
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Название книги");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Имя автора");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Путь");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Папка");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "p1");

    // A selected row stays selected when the table is re-sorted.
    const QPersistentModelIndex selected(model.index(0, 0)); // "a"
    model.sortBy(2);
    model.sortBy(1);
    model.sortBy(2);
    EXPECT_EQ(model.data(selected).toString(), "a");

    model.removeRowsAt({2, 0, 2});
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.row(0).caption, "b");
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// The model compares the first sixteen bytes of two keys at once and looks further only on a
// tie: keys alike that far, keys that begin others (also where a NUL char follows), foreign
// chars (compared as their "&#N;") and many equal keys come out as a stable sort by
// compareCp1251 puts them, with every row moved to its place.
TEST(TableOrder, KeysAlikeInTheirFirstBytesSortAsAStableSort) {
    const QString stem = QStringLiteral("Творения святителя ");
    const QString nul(QChar(0));
    const QStringList titles = {
        stem + QStringLiteral("Иоанна"),
        stem + QStringLiteral("Василия"),
        stem,
        stem.left(8),
        stem.left(8) + nul,
        stem.left(16),
        stem.left(16) + nul + QStringLiteral("б"),
        nul,
        QString(),
        stem + QChar(0x4E00),
        stem + QStringLiteral("&"),
        stem + QStringLiteral("'"),
        QStringLiteral("Ab"),
        QStringLiteral("Ab") + nul + QStringLiteral("c"),
        QStringLiteral("Ac"),
    };
    // A long list is sorted in two halves side by side and merged: equal keys in both halves
    // keep their order too.
    for (const int count : {300, 45000}) {
        QList<BookRow> rows;
        for (int i = 0; i < count; ++i)
            rows.append(bookRow(titles.at((i * 7) % titles.size()), QString::number(i % 4),
                                QString::number(i)));
        const auto sortedBy = [&rows](auto field) {
            QList<BookRow> sorted = rows;
            std::stable_sort(sorted.begin(), sorted.end(), [&](const BookRow& a, const BookRow& b) {
                return compareCp1251(field(a), field(b)) < 0;
            });
            return sorted;
        };
        BookTableModel model;
        model.setRows(rows);
        EXPECT_TRUE(model.rows() == sortedBy([](const BookRow& r) { return r.caption; })) << count;
        model.sortBy(BookTableModel::AuthorColumn);
        QList<BookRow> byAuthor = sortedBy([](const BookRow& r) { return r.caption; });
        std::stable_sort(byAuthor.begin(), byAuthor.end(), [](const BookRow& a, const BookRow& b) {
            return compareCp1251(a.author, b.author) < 0;
        });
        EXPECT_TRUE(model.rows() == byAuthor) << count;
    }
}

TEST(TableOrder, SortsTwentyThousandRowsByKeys) {
    QList<BookRow> rows;
    for (int i = 0; i < 20000; ++i)
        rows.append(bookRow(QStringLiteral("Книга %1").arg((i * 7919) % 20000, 5, 10, QChar(u'0')),
                            QString(), QString::number(i)));
    BookTableModel model;
    model.setRows(rows);
    for (int i = 0; i + 1 < model.rowCount(); ++i)
        ASSERT_LT(compareCp1251(model.row(i).caption, model.row(i + 1).caption), 0);
}
