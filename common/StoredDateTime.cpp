#include "StoredDateTime.h"

#include "LocalClock.h"
#include "ReadingPlacement.h"
#include "TimeLineClock.h"

#include <QList>

namespace
{
// The date and time of day a text gives in `format`, held as UTC so that no
// time zone's rules touch them: the toolkit's local time rejects a reading in
// an hour it skips, and one it knows no change for is still the text's.
QDateTime textReading(const QString& text, const QString& format, const QLocale& locale)
{
    const QDateTime local = locale.toDateTime(text, format);
    if (local.isValid())
        return QDateTime(local.date(), local.time(), Qt::UTC);
    const QDateTime utc = locale.toDateTime(text + QLatin1String(" UTC"), format + QLatin1String(" t"));
    return utc.isValid() ? QDateTime(utc.date(), utc.time(), Qt::UTC) : QDateTime();
}

// Calls `found` with the position of every unquoted "yy" of a format of the
// toolkit's kind (a run of exactly two, not part of "yyyy").
template <typename F> void eachTwoDigitYear(const QString& format, F found)
{
    bool quoted = false;
    for (int at = 0; at < format.size();) {
        const QChar c = format.at(at);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++at;
            continue;
        }
        int run = 1;
        while (at + run < format.size() && format.at(at + run) == c)
            ++run;
        if (!quoted && c == QLatin1Char('y') && run == 2)
            found(at);
        at += run;
    }
}

// `format` with each two-digit year given in four digits.
QString withFourDigitYear(const QString& format)
{
    QString four = format;
    QList<int> positions;
    eachTwoDigitYear(format, [&](int at) { positions.prepend(at); });
    for (int at : positions)
        four.insert(at, QLatin1String("yy"));
    return four;
}
} // namespace

bool StoredDateTime::twoDigitYear(const QString& format)
{
    bool found = false;
    eachTwoDigitYear(format, [&](int) { found = true; });
    return found;
}

QDate StoredDateTime::inCentury(const QDate& date, const QString& format)
{
    return date.isValid() && date.year() <= 1949 && twoDigitYear(format) ? date.addYears(100) : date;
}

QDate StoredDateTime::date(const QString& text, const QString& format, const QLocale& fallback)
{
    QDate date = QLocale::c().toDate(text, format);
    if (!date.isValid() && !text.isEmpty())
        date = fallback.toDate(text, format);
    return inCentury(date, format);
}

QTime StoredDateTime::time(const QString& text, const QString& format, const QLocale& fallback)
{
    const QTime time = QLocale::c().toTime(text, format);
    return time.isValid() || text.isEmpty() ? time : fallback.toTime(text, format);
}

QDate StoredDateTime::localeDate(const QString& text, const QString& format, const QLocale& locale)
{
    // Many locales show the year in two digits, which name 1950 to 2049
    // only: a user who types all four digits means that year, and has no
    // other way to name one of 1900 to 1949.
    if (twoDigitYear(format)) {
        const QDate typed = locale.toDate(text, withFourDigitYear(format));
        if (typed.isValid())
            return typed;
    }
    return inCentury(locale.toDate(text, format), format);
}

QDateTime StoredDateTime::read(const QString& text, const QString& format, int pass, const QLocale& fallback)
{
    QDateTime reading = textReading(text, format, QLocale::c());
    if (!reading.isValid() && !text.isEmpty())
        reading = textReading(text, format, fallback);
    if (!reading.isValid())
        return QDateTime();
    const QDate date = inCentury(reading.date(), format);
    const QTime time = reading.time();
    qint64 instant = ReadingPlacement().instantOf(date, time);
    if (pass == 2) {
        const TimeLineClock::Passes shown = TimeLineClock().passes(TimeLineClock::reading(date, time));
        if (shown.count == 2)
            instant = shown.second;
    }
    return instant == TimeLineClock::NoInstant ? QDateTime() : LocalClock::at(instant);
}

int StoredDateTime::pass(const QDateTime& dateTime)
{
    return dateTime.isValid() && TimeLineClock().shownBefore(dateTime.toMSecsSinceEpoch()) != 0 ? 2 : 1;
}

qint64 StoredDateTime::instant(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return TimeLineClock::NoInstant;
    const TimeLineClock::Passes shown =
        TimeLineClock().passes(TimeLineClock::reading(dateTime.date(), dateTime.time()));
    if (shown.count == 2 && shown.second == dateTime.toMSecsSinceEpoch())
        return shown.second;
    return ReadingPlacement().instantOf(dateTime.date(), dateTime.time());
}
