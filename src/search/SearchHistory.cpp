#include "SearchHistory.h"

// Puts a search text first in the history and keeps the list within its size limit.
bool AddToSearchHistory(QStringList& items, const QString& text) {
    if (text.isEmpty() || items.join(QStringLiteral("\r\n")).contains(text))
        return false;
    items.prepend(text);
    while (items.size() > kSearchHistorySize)
        items.removeLast();
    return true;
}
