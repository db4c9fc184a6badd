/*
 * Maps the program's book numbers 1 to 66 to captions, page file names and OSIS names through one
 * fixed table, and maps an OSIS name back to its number. Row n - 1 of the table holds book n. Each
 * lookup by number passes valid() first, so any number outside 1..66 gives an empty string instead
 * of an index past the table's end.
 */
#include "BibleBooks.h"

#include <array>

namespace {

// The caption is a UTF-16 literal and the OSIS name a Latin-1 literal; both point at static
// storage, so rows own nothing.
struct Entry {
    const char16_t* caption;
    const char* osis;
};

// clang-format off
const std::array<Entry, BibleBooks::kCount> kBooks = {{
    {u"Бытие", "Gen"}, {u"Исход", "Exod"}, {u"Левит", "Lev"}, {u"Числа", "Num"},
    {u"Второзаконие", "Deut"}, {u"Иисус Навин", "Josh"}, {u"Судей", "Judg"}, {u"Руфь", "Ruth"},
    {u"1 Царств", "1Sam"}, {u"2 Царств", "2Sam"}, {u"3 Царств", "1Kgs"}, {u"4 Царств", "2Kgs"},
    {u"1 Паралипоменон", "1Chr"}, {u"2 Паралипоменон", "2Chr"}, {u"Ездра", "Ezra"},
    {u"Неемия", "Neh"}, {u"Есфирь", "Esth"}, {u"Иов", "Job"}, {u"Псалтирь", "Ps"},
    {u"Притчи", "Prov"}, {u"Екклесиаст", "Eccl"}, {u"Песни Песней", "Song"}, {u"Исаия", "Isa"},
    {u"Иеремия", "Jer"}, {u"Плач Иеремии", "Lam"}, {u"Иезекииль", "Ezek"}, {u"Даниил", "Dan"},
    {u"Осия", "Hos"}, {u"Иоиль", "Joel"}, {u"Амос", "Amos"}, {u"Авдий", "Obad"},
    {u"Иона", "Jonah"}, {u"Михей", "Mic"}, {u"Наум", "Nah"}, {u"Аввакум", "Hab"},
    {u"Софония", "Zeph"}, {u"Аггей", "Hag"}, {u"Захария", "Zech"}, {u"Малахия", "Mal"},
    {u"Матфей", "Matt"}, {u"Марк", "Mark"}, {u"Лука", "Luke"}, {u"Иоанн", "John"},
    {u"Деяния", "Acts"}, {u"Иакова", "Jas"}, {u"1 Петра", "1Pet"}, {u"2 Петра", "2Pet"},
    {u"1 Иоанна", "1John"}, {u"2 Иоанна", "2John"}, {u"3 Иоанна", "3John"}, {u"Иуды", "Jude"},
    {u"Римлянам", "Rom"}, {u"1 Коринфянам", "1Cor"}, {u"2 Коринфянам", "2Cor"},
    {u"Галатам", "Gal"}, {u"Ефесянам", "Eph"}, {u"Филиппийцам", "Phil"}, {u"Колоссянам", "Col"},
    {u"1 Фессалоникийцам", "1Thess"}, {u"2 Фессалоникийцам", "2Thess"}, {u"1 Тимофею", "1Tim"},
    {u"2 Тимофею", "2Tim"}, {u"Титу", "Titus"}, {u"Филимону", "Phlm"}, {u"Евреям", "Heb"},
    {u"Откровение", "Rev"},
}};
// clang-format on

bool valid(int n) {
    // Both ends are inclusive: 1 and 66 pass, 0 and 67 fail.
    return n >= 1 && n <= BibleBooks::kCount;
}

} // namespace

namespace BibleBooks {

QString caption(int n) {
    return valid(n) ? QString::fromUtf16(kBooks[n - 1].caption) : QString();
}

QString fileName(int n) {
    // Pads to two digits: 7 gives "07.htm" and 66 gives "66.htm".
    return valid(n) ? QStringLiteral("%1.htm").arg(n, 2, 10, QLatin1Char('0')) : QString();
}

QString osisName(int n) {
    return valid(n) ? QString::fromLatin1(kBooks[n - 1].osis) : QString();
}

// Linear, case-sensitive scan of all 66 rows; a match at row i returns i + 1, so "Gen" gives 1 and
// "Rev" gives 66.
int fromOsis(QStringView osis) {
    for (int i = 0; i < kCount; ++i)
        if (osis == QLatin1String(kBooks[i].osis))
            return i + 1;
    return 0;
}

} // namespace BibleBooks
