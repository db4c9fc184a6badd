#include "BookTableModel.h"

#include "Cp1251.h"
#include "LargeMemory.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <thread>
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

namespace {

// A row in the sort: the first sixteen bytes of its 1251 key as two numbers (big-endian,
// zero-padded), so that most comparisons look at nothing else.
struct SortEntry {
    quint64 head[2];
    int row;
};

// Bytes from..from+7 of a key as a big-endian number, zeros past its end (which may be read:
// the buffer goes on).
quint64 headWord(const char* key, qsizetype size, qsizetype from) {
    if (size <= from)
        return 0;
    quint64 v;
    std::memcpy(&v, key + from, 8);
    v = qFromBigEndian(v);
    return size - from >= 8 ? v : v & ~(~quint64(0) >> (8 * (size - from)));
}

// From this many rows on, the two halves of a sort run side by side.
constexpr qsizetype kSortHalvesFrom = 20000;

} // namespace

QList<int> BookTableModel::sortedOrder(int column) const {
    const qsizetype n = rows_.size();
    // Every row's key in one buffer: key i is keys[start[i], start[i + 1]); eight bytes more at
    // the end, so that the first sixteen bytes of any key can be loaded at once.
    QByteArray keys(n * 24 + 8, Qt::Uninitialized);
    LargeMemory::preferHugePages(keys.data(), keys.size());
    qsizetype at = 0;
    std::vector<quint32> start(static_cast<size_t>(n) + 1);
    std::vector<SortEntry> entries;
    entries.reserve(size_t(n));
    LargeMemory::preferHugePages(entries.data(), n * qsizetype(sizeof(SortEntry)));
    for (qsizetype i = 0; i < n; ++i) {
        start[size_t(i)] = quint32(at);
        const QString& t = text(rows_.at(i), column);
        if (keys.size() < at + t.size() + 8)
            keys.resize(std::max(2 * keys.size(), at + t.size() + 8));
        const qsizetype done = Cp1251::encodeTo(reinterpret_cast<const char16_t*>(t.utf16()),
                                                t.size(), keys.data() + at);
        qsizetype size = done;
        if (done < t.size()) { // a char written as "&#N;"
            keys.truncate(at);
            Cp1251::encodeAppend(t, keys);
            size = keys.size() - at;
            keys.resize(at + size + 8);
        }
        const char* key = keys.constData() + at;
        entries.push_back({{headWord(key, size, 0), headWord(key, size, 8)}, int(i)});
        at += size;
    }
    start[size_t(n)] = quint32(at);
    const char* k = keys.constData();
    // Byte order of the keys, the shorter of two keys first where one begins the other; the row
    // number settles equal keys, so the order is that of a stable sort.
    const auto less = [&](const SortEntry& a, const SortEntry& b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        const quint32 sizeA = start[size_t(a.row) + 1] - start[size_t(a.row)];
        const quint32 sizeB = start[size_t(b.row) + 1] - start[size_t(b.row)];
        const quint32 common = std::min(sizeA, sizeB);
        if (common > 16) {
            const int c = std::memcmp(k + start[size_t(a.row)] + 16, k + start[size_t(b.row)] + 16,
                                      common - 16);
            if (c != 0)
                return c < 0;
        }
        if (sizeA != sizeB)
            return sizeA < sizeB;
        return a.row < b.row;
    };
    QList<int> order(n);
    if (n < kSortHalvesFrom) {
        std::sort(entries.begin(), entries.end(), less);
        for (qsizetype i = 0; i < n; ++i)
            order[i] = entries[size_t(i)].row;
        return order;
    }
    // A long list: each half sorted on a thread of its own, then the halves merged.
    const auto mid = entries.begin() + n / 2;
    std::thread firstHalf([&] { std::sort(entries.begin(), mid, less); });
    std::sort(mid, entries.end(), less);
    firstHalf.join();
    auto a = entries.begin();
    auto b = mid;
    for (qsizetype i = 0; i < n; ++i)
        order[i] = (b == entries.end() || (a != mid && less(*a, *b)) ? *a++ : *b++).row;
    return order;
}

// Puts row order[i] at i for every i, moving each row once.
void BookTableModel::applyOrder(QList<int> order) {
    for (qsizetype start = 0; start < order.size(); ++start) {
        if (order.at(start) == start)
            continue;
        BookRow held = std::move(rows_[start]);
        qsizetype i = start;
        for (;;) {
            const qsizetype from = order.at(i);
            order[i] = int(i);
            if (from == start) {
                rows_[i] = std::move(held);
                break;
            }
            rows_[i] = std::move(rows_[from]);
            i = from;
        }
    }
}

void BookTableModel::setRows(QList<BookRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    applyOrder(sortedOrder(sortColumn_));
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
    applyOrder(order);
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
