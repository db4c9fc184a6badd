#pragma once

#include <QString>

// The 66 books of the Bible in the program's order: 1-39 the Old Testament (Genesis ...
// Malachi), 40-66 the New Testament with the general epistles after Acts (40 Matthew ...
// 44 Acts, 45 James ... 51 Jude, 52 Romans ... 66 Revelation). A translation's page of book n
// is "nn.htm".
namespace BibleBooks {

inline constexpr int kCount = 66;
inline constexpr int kFirstNew = 40;

// The caption of book n (1..66) as the book lists show it ("Бытие", "1 Царств").
QString caption(int n);
// The page file of book n: "01.htm" ... "66.htm".
QString fileName(int n);
// The OSIS name of book n ("Gen", "1Sam", "Matt").
QString osisName(int n);
// The book whose OSIS name this is, or 0.
int fromOsis(QStringView osis);
inline bool isNewTestament(int n) {
    return n >= kFirstNew;
}

} // namespace BibleBooks
