#pragma once

#include "BookRow.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

// The main table's rows: columns "Название книги", "Имя автора", "Путь", "Папка". The table is
// kept sorted ascending by one column in Windows-1251 byte order (compareCp1251); the sort is
// stable, so rows that compare equal keep their order, and sorting again changes nothing.
class BookTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TitleColumn = 0, AuthorColumn = 1, PathColumn = 2, FolderColumn = 3 };

    explicit BookTableModel(QObject* parent = nullptr);

    // Pictures by BookRow::picture (0 book, 1 book without title, 2 journal entry).
    void setIcons(QList<QIcon> icons);

    // Replaces all rows (one model reset) and sorts them by sortColumn().
    void setRows(QList<BookRow> rows);
    // Sets the sort column and replaces all rows, sorted once by it.
    void setRows(QList<BookRow> rows, int sortColumn);
    const QList<BookRow>& rows() const { return rows_; }
    const BookRow& row(int i) const { return rows_.at(i); }
    // Removes the rows at these indices (any order, duplicates ignored).
    void removeRowsAt(QList<int> rows);
    void clear();

    int sortColumn() const { return sortColumn_; }
    // Sets the sort column and sorts the whole table by it; the table is kept sorted, so
    // asking for the column it is sorted by costs nothing.
    void sortBy(int column);
    // The view's header click; there is no descending order, so the order argument is ignored.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static const QString& text(const BookRow& row, int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // The row order sorted by the column (a permutation of 0..n-1).
    QList<int> sortedOrder(int column) const;
    void applyOrder(QList<int> order);

    QList<BookRow> rows_;
    QList<QIcon> icons_;
    int sortColumn_ = TitleColumn;
};
