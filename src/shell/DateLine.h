#pragma once

#include <QDate>
#include <QString>

// The date line of the window's date labels: "6 декабря 2026 г. воскресенье  ".
struct DateLine {
    QString line;      // day, genitive month, year, " г. ", weekday in lower case, two blanks
    QString todayText; // day, genitive month, year: "6 декабря 2026"
    bool saturday = false;
};

// Russian names from fixed tables, whatever the machine's locale.
DateLine BuildDateLine(const QDate& date);

// The genitive month name of 1..12 ("января"), empty outside that range.
QString GenitiveMonthName(int month);
// The weekday name in lower case for 1 (Monday) .. 7 (Sunday), empty outside that range.
QString WeekdayName(int dayOfWeek);
