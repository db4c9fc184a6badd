#pragma once

#include <QString>
#include <QStringList>

// The remembered search texts, newest first. A text that occurs anywhere in the items taken as
// one text (also inside a longer item) is present already; otherwise it goes first and the
// list keeps at most 10 items. Returns true when the text was inserted.
bool AddToSearchHistory(QStringList& items, const QString& text);

inline constexpr int kSearchHistorySize = 10;
