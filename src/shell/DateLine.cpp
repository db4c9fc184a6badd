/*
 * Turns a date into the Russian date line from fixed name tables, whatever the system locale.
 */
#include "DateLine.h"

#include <QStringList>

QString GenitiveMonthName(int month) {
    static const QStringList names = {
        QStringLiteral("января"),  QStringLiteral("февраля"), QStringLiteral("марта"),
        QStringLiteral("апреля"),  QStringLiteral("мая"),     QStringLiteral("июня"),
        QStringLiteral("июля"),    QStringLiteral("августа"), QStringLiteral("сентября"),
        QStringLiteral("октября"), QStringLiteral("ноября"),  QStringLiteral("декабря")};
    // month is 1-based, as QDate::month() gives it; 0 or 13 gives an empty name instead of an
    // out-of-range index.
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString WeekdayName(int dayOfWeek) {
    static const QStringList names = {QStringLiteral("понедельник"), QStringLiteral("вторник"),
                                      QStringLiteral("среда"),       QStringLiteral("четверг"),
                                      QStringLiteral("пятница"),     QStringLiteral("суббота"),
                                      QStringLiteral("воскресенье")};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names[dayOfWeek - 1] : QString();
}

DateLine BuildDateLine(const QDate& date) {
    DateLine d;
    // The year is padded to four digits, so year 987 reads "0987"; the day is not padded.
    d.todayText = QString(QString::number(date.day()) + u' ' + GenitiveMonthName(date.month()) +
                          u' ' + QString::number(date.year()).rightJustified(4, u'0'));
    d.line = QString(d.todayText + QStringLiteral(" г. ") + WeekdayName(date.dayOfWeek()) +
                     QStringLiteral("  "));
    // QDate::dayOfWeek() counts Monday as 1, the same scale that Qt::Saturday (6) and WeekdayName
    // use.
    d.saturday = date.dayOfWeek() == Qt::Saturday;
    return d;
}
