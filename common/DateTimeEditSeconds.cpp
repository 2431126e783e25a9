/*
 * Keeps the exact instant behind a date-time field as a dynamic property of the widget, because
 * the field's text cannot carry it. Setting writes the field and the property together; reading
 * returns the stored instant as long as the field still shows its reading, and otherwise places
 * the typed reading on the clock. The overloads with a clock hand over to the local ones when that
 * clock is the local one.
 */
#include "DateTimeEditSeconds.h"

#include "LocalClock.h"
#include "ReadingPlacement.h"
#include "TimeLineClock.h"

#include <QDateTimeEdit>

namespace
{
const char* const Instant = "corvaneInstant";

bool sameReading(const QDateTime& a, const QDateTime& b)
{
    // Milliseconds are left out, so an instant at 10:15:30.250 still counts as shown by a field at
    // 10:15:30 and comes back with its fraction.
    return a.date() == b.date() && a.time().hour() == b.time().hour() &&
           a.time().minute() == b.time().minute() && a.time().second() == b.time().second();
}
} // namespace

void DateTimeEditSeconds::show(QDateTimeEdit* edit)
{
    QString format = edit->displayFormat();
    if (format.contains('s') || !format.contains(QLatin1String("mm")))
        return;
    // The search is case-sensitive, so the month's "MM" stays: "dd.MM.yyyy HH:mm" becomes
    // "dd.MM.yyyy HH:mm:ss". A second call finds the 's' and changes nothing.
    format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    edit->setDisplayFormat(format);
}

void DateTimeEditSeconds::setDateTime(QDateTimeEdit* edit, const QDateTime& dateTime)
{
    edit->setDateTime(dateTime);
    edit->setProperty(Instant, dateTime.isValid() ? QVariant(dateTime.toMSecsSinceEpoch()) : QVariant());
}

QDateTime DateTimeEditSeconds::dateTime(const QDateTimeEdit* edit)
{
    const QDateTime shown = edit->dateTime();
    const QVariant instant = edit->property(Instant);
    bool secondPass = false;
    if (instant.isValid()) {
        const QDateTime given = LocalClock::at(instant.toLongLong());
        if (sameReading(given, shown))
            return given;
        const TimeLineClock::Passes was =
            TimeLineClock().passes(TimeLineClock::reading(given.date(), given.time()));
        // Given 02:30:10 on its second pass, an edit to 02:30:40 keeps that pass, while an edit to
        // 02:31:10 does not.
        secondPass = was.count == 2 && was.second == instant.toLongLong() &&
                     given.time().hour() == shown.time().hour() &&
                     given.time().minute() == shown.time().minute();
    }
    // A user who edits only the seconds or the date of a time given on its
    // second pass means that pass still, wherever the clock shows the edited
    // time twice too.
    if (secondPass) {
        const TimeLineClock::Passes now =
            TimeLineClock().passes(TimeLineClock::reading(shown.date(), shown.time()));
        if (now.count == 2)
            return LocalClock::at(now.second);
    }
    const QDateTime typed = ReadingPlacement().dateTimeOf(shown.date(), shown.time());
    return typed.isValid() ? typed : shown;
}

void DateTimeEditSeconds::setDateTime(QDateTimeEdit* edit, const QDateTime& dateTime,
                                      const TimeLineClock& clock)
{
    if (clock.isLocal() || !dateTime.isValid())
        return setDateTime(edit, dateTime);
    // The field holds the clock's reading as a UTC date-time, so that the
    // machine's own clock neither moves it nor skips it.
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    // The spec has to be UTC before the value is set, and it also tells dateTime() that the field
    // holds a shifted reading. At an offset of one hour, 12:00 UTC is shown as 13:00.
    edit->setTimeSpec(Qt::UTC);
    edit->setDateTime(QDateTime::fromMSecsSinceEpoch(ms + clock.offsetAt(ms), Qt::UTC));
    edit->setProperty(Instant, QVariant(ms));
}

QDateTime DateTimeEditSeconds::dateTime(const QDateTimeEdit* edit, const TimeLineClock& clock)
{
    if (clock.isLocal() || edit->timeSpec() != Qt::UTC)
        return dateTime(edit);
    const QDateTime shown = edit->dateTime();
    const QVariant instant = edit->property(Instant);
    if (instant.isValid()) {
        const qint64 ms = instant.toLongLong();
        if (sameReading(QDateTime::fromMSecsSinceEpoch(ms + clock.offsetAt(ms), Qt::UTC), shown))
            return clock.at(ms);
    }
    const QDateTime typed = ReadingPlacement(clock).dateTimeOf(shown.date(), shown.time());
    return typed.isValid() ? typed : shown;
}
