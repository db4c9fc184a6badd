/*
 * Checks BuildDateLine against fixed dates. Each DateCase supplies the expected todayText, weekday
 * and Saturday flag, and the test rebuilds the expected full line from them. A separate test sets
 * the default QLocale to US English to show that the month and weekday names do not follow it.
 */
#include "DateLine.h"

#include <gtest/gtest.h>

namespace {

// One expected result: todayText is the day, the month in the genitive and the year; weekday is
// the name that follows " г. " in the line.
struct DateCase {
    QDate date;
    const char* todayText; // UTF-8
    const char* weekday;
    bool saturday;
};

class DateLineCases : public ::testing::TestWithParam<DateCase> {};

// The expected line is todayText, then " г. ", the weekday and two trailing spaces. For 28
// February 2026 that gives "28 февраля 2026 г. суббота  ", with saturday true.
TEST_P(DateLineCases, BuildsLineTodayTextAndSaturdayFlag) {
    const DateCase& c = GetParam();
    const DateLine d = BuildDateLine(c.date);
    const QString today = QString::fromUtf8(c.todayText);
    EXPECT_EQ(d.todayText, today);
    EXPECT_EQ(d.line, QString(today + QStringLiteral(" г. ") + QString::fromUtf8(c.weekday) +
                              QStringLiteral("  ")));
    EXPECT_EQ(d.saturday, c.saturday);
}

// Every month in the genitive, every weekday, days with and without a second digit.
INSTANTIATE_TEST_SUITE_P(
    EveryMonth, DateLineCases,
    ::testing::Values(DateCase{QDate(2026, 1, 1), "1 января 2026", "четверг", false},
                      DateCase{QDate(2026, 2, 28), "28 февраля 2026", "суббота", true},
                      DateCase{QDate(2026, 3, 9), "9 марта 2026", "понедельник", false},
                      DateCase{QDate(2026, 4, 15), "15 апреля 2026", "среда", false},
                      DateCase{QDate(2026, 5, 31), "31 мая 2026", "воскресенье", false},
                      DateCase{QDate(2026, 6, 3), "3 июня 2026", "среда", false},
                      DateCase{QDate(2026, 7, 4), "4 июля 2026", "суббота", true},
                      DateCase{QDate(2026, 8, 22), "22 августа 2026", "суббота", true},
                      DateCase{QDate(2026, 9, 30), "30 сентября 2026", "среда", false},
                      DateCase{QDate(2026, 10, 10), "10 октября 2026", "суббота", true},
                      DateCase{QDate(2026, 11, 7), "7 ноября 2026", "суббота", true},
                      DateCase{QDate(2026, 12, 6), "6 декабря 2026", "воскресенье", false},
                      DateCase{QDate(2026, 12, 8), "8 декабря 2026", "вторник", false},
                      DateCase{QDate(2026, 12, 11), "11 декабря 2026", "пятница", false},
                      // The year always has four digits.
                      DateCase{QDate(999, 3, 5), "5 марта 0999", "вторник", false}));

TEST(DateLine, DoesNotDependOnTheMachineLocale) {
    // A default-constructed QLocale is the current default. It is kept here and restored right
    // after the call, so the English default does not leak into later tests in the same process.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const DateLine d = BuildDateLine(QDate(2026, 12, 12));
    QLocale::setDefault(saved);
    EXPECT_EQ(d.line, QStringLiteral("12 декабря 2026 г. суббота  "));
    EXPECT_TRUE(d.saturday);
}

} // namespace
