#include "BookTableModel.h"

#include "Win1251Order.h"

#include <algorithm>
#include <numeric>
#include <vector>

BookTableModel::BookTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void BookTableModel::setIcons(QList<QIcon> icons) {
    icons_ = std::move(icons);
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, TitleColumn), index(rowCount() - 1, TitleColumn),
                           {Qt::DecorationRole});
}

const QString& BookTableModel::text(const BookRow& row, int column) {
    switch (column) {
    case AuthorColumn:
        return row.author;
    case PathColumn:
        return row.path;
    case FolderColumn:
        return row.folder;
    default:
        return row.caption;
    }
}

QList<int> BookTableModel::sortedOrder(int column) const {
    const qsizetype n = rows_.size();
    // One 1251 key per row, then a stable sort of indices on plain byte compares.
    std::vector<QByteArray> keys;
    keys.reserve(size_t(n));
    for (const BookRow& r : rows_)
        keys.push_back(sortKeyCp1251(text(r, column)));
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}

void BookTableModel::setRows(QList<BookRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    const QList<int> order = sortedOrder(sortColumn_);
    QList<BookRow> sorted;
    sorted.reserve(rows_.size());
    for (int i : order)
        sorted.append(std::move(rows_[i]));
    rows_ = std::move(sorted);
    endResetModel();
}

void BookTableModel::setRows(QList<BookRow> rows, int sortColumn) {
    if (sortColumn >= 0 && sortColumn < columnCount())
        sortColumn_ = sortColumn;
    setRows(std::move(rows));
}

void BookTableModel::sortBy(int column) {
    if (column < 0 || column >= columnCount() || column == sortColumn_)
        return;
    sortColumn_ = column;
    const QList<int> order = sortedOrder(column);
    bool unchanged = true;
    for (qsizetype i = 0; i < order.size() && unchanged; ++i)
        unchanged = order.at(i) == i;
    if (unchanged)
        return;

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newPos(order.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        newPos[order.at(i)] = int(i);
    QList<BookRow> sorted;
    sorted.reserve(rows_.size());
    for (int i : order)
        sorted.append(std::move(rows_[i]));
    rows_ = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (const QModelIndex& idx : persistent)
        moved.append(index(newPos.at(idx.row()), idx.column()));
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void BookTableModel::sort(int column, Qt::SortOrder) {
    sortBy(column);
}

void BookTableModel::removeRowsAt(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, so the indices still to remove stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= rowCount())
            continue;
        beginRemoveRows({}, r, r);
        rows_.removeAt(r);
        endRemoveRows();
    }
}

void BookTableModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int BookTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int BookTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant BookTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BookRow& r = rows_.at(index.row());
    if (role == Qt::DisplayRole)
        return text(r, index.column());
    if (role == Qt::DecorationRole && index.column() == TitleColumn && r.picture >= 0 &&
        r.picture < icons_.size())
        return icons_.at(r.picture);
    return {};
}

QVariant BookTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case TitleColumn:
        return QStringLiteral("Название книги");
    case AuthorColumn:
        return QStringLiteral("Имя автора");
    case PathColumn:
        return QStringLiteral("Путь");
    case FolderColumn:
        return QStringLiteral("Папка");
    }
    return {};
}
