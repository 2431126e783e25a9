#include "StoredDateTime.h"

#include "LocalClock.h"
#include "ReadingFormat.h"
#include "ReadingPlacement.h"
#include "TimeLineClock.h"

#include <QList>

namespace
{
// The date and time of day a stored text gives in `format`, held as UTC so
// that no time zone's rules touch them (ReadingFormat): read in the C locale
// and, when that fails, in `fallback`. A stored format is read without a
// zone: a text with anything after its reading is damaged.
QDateTime storedReading(const QString& text, const QString& format, const QLocale& fallback)
{
    const QString withoutZone = ReadingFormat::withoutZone(format);
    const QLocale c = QLocale::c();
    QDateTime reading = ReadingFormat::reading(text, withoutZone, &c);
    if (!reading.isValid() && !text.isEmpty())
        reading = ReadingFormat::reading(text, withoutZone, &fallback);
    return reading;
}

// `format` with each two-digit year given in four digits.
QString withFourDigitYear(const QString& format)
{
    QVector<ReadingFormat::Part> parts;
    ReadingFormat::parts(format, &parts);
    QString four = format;
    for (auto part = parts.crbegin(); part != parts.crend(); ++part)
        if (part->letter == QLatin1Char('y') && part->count == 2)
            four.insert(part->from, QLatin1String("yy"));
    return four;
}

// The date or time of day (`kind`) a text shows in `format`, in `locale`.
QDateTime shown(const QString& text, const QString& format, ReadingFormat::Kind kind, const QLocale& locale)
{
    QDate date;
    QTime time;
    if (!ReadingFormat(format, kind, &locale).readCompiled(text, &date, &time))
        return QDateTime();
    return QDateTime(date.isValid() ? date : QDate(1900, 1, 1), time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

// The same in the C locale and, where that reads nothing, in `fallback`.
QDateTime shown(const QString& text, const QString& format, ReadingFormat::Kind kind, const QLocale& c,
                const QLocale& fallback)
{
    const QDateTime reading = shown(text, format, kind, c);
    return reading.isValid() || text.isEmpty() ? reading : shown(text, format, kind, fallback);
}
} // namespace

bool StoredDateTime::twoDigitYear(const QString& format)
{
    return ReadingFormat::twoDigitYear(format);
}

QDate StoredDateTime::date(const QString& text, const QString& format, const QLocale& fallback)
{
    return shown(text, format, ReadingFormat::Kind::Date, QLocale::c(), fallback).date();
}

QTime StoredDateTime::time(const QString& text, const QString& format, const QLocale& fallback)
{
    return shown(text, format, ReadingFormat::Kind::Time, QLocale::c(), fallback).time();
}

QDate StoredDateTime::typedDate(const QString& text, const QString& format, const QLocale& locale)
{
    // Many locales show the year in two digits, which name 1950 to 2049
    // only: a user who types all four digits means that year, and has no
    // other way to name one of 1900 to 1949.
    const ReadingFormat::Kind date = ReadingFormat::Kind::Date;
    if (twoDigitYear(format)) {
        const QDate typed = shown(text, withFourDigitYear(format), date, locale).date();
        if (typed.isValid())
            return typed;
    }
    return shown(text, format, date, locale).date();
}

QDateTime StoredDateTime::read(const QString& text, const QString& format, int pass, const QLocale& fallback)
{
    const QDateTime reading = storedReading(text, format, fallback);
    if (!reading.isValid())
        return QDateTime();
    const QDate date = reading.date();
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

namespace
{
// The reading this machine's local clock shows at the instant of
// `dateTime`, held as UTC.
QDateTime localReading(const QDateTime& dateTime)
{
    return QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
}
} // namespace

StoredDateTime::Text StoredDateTime::write(const QDateTime& dateTime, const QString& format,
                                           const TimeLineClock& clock, const Kept& kept)
{
    Text stored;
    if (!dateTime.isValid())
        return stored;
    const qint64 instant = dateTime.toMSecsSinceEpoch();
    if (clock.holdsLocalReadings()) {
        const bool asRead = kept.holdsReading() && kept.instant == instant;
        stored.reading = QLocale::c().toString(asRead ? kept.reading : localReading(dateTime), format);
        stored.pass = asRead ? kept.pass : pass(dateTime);
        return stored;
    }
    const qint64 offset = clock.offsetAt(instant);
    // The reading is the instant moved by the offset, held as UTC: the
    // toolkit's zones play no part, in any year.
    stored.reading = QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(instant + offset, Qt::UTC), format);
    stored.offset = offsetText(offset);
    return stored;
}

QDateTime StoredDateTime::read(const Text& stored, const QString& format, Kept* kept, const QLocale& fallback)
{
    const QDateTime dateTime = read(stored, format, fallback);
    *kept = Kept();
    if (!dateTime.isValid())
        return dateTime;
    kept->instant = dateTime.toMSecsSinceEpoch();
    // A reading stored with an offset is that offset's, not this clock's:
    // written back on the local clock it would name another instant.
    if (!stored.offset.isEmpty())
        return dateTime;
    const QDateTime reading = storedReading(stored.reading, format, fallback);
    if (reading != localReading(dateTime) || stored.pass != pass(dateTime)) {
        kept->reading = reading;
        kept->pass = stored.pass;
    }
    return dateTime;
}

QDateTime StoredDateTime::read(const Text& stored, const QString& format, const QLocale& fallback)
{
    qint64 offset = 0;
    if (!offsetOf(stored.offset, &offset))
        return read(stored.reading, format, stored.pass, fallback);
    const QDateTime reading = storedReading(stored.reading, format, fallback);
    if (!reading.isValid())
        return QDateTime();
    const qint64 at = TimeLineClock::reading(reading.date(), reading.time());
    return LocalClock::at(at - offset);
}

QString StoredDateTime::offsetText(qint64 offsetMSecs)
{
    const qint64 seconds = qAbs(offsetMSecs) / 1000;
    QString text =
        QString::asprintf("%c%02lld:%02lld", offsetMSecs < 0 ? '-' : '+', seconds / 3600, seconds / 60 % 60);
    if (seconds % 60 != 0)
        text += QString::asprintf(":%02lld", seconds % 60);
    return text;
}

bool StoredDateTime::offsetOf(const QString& text, qint64* offsetMSecs)
{
    // [+-]HH:mm or [+-]HH:mm:ss, nothing else.
    if (text.size() != 6 && text.size() != 9)
        return false;
    const QChar sign = text.at(0);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    const auto digit = [&text](int at) {
        const ushort c = text.at(at).unicode();
        return c >= '0' && c <= '9' ? int(c - '0') : -1;
    };
    const auto field = [&digit](int at, int limit) {
        const int tens = digit(at), ones = digit(at + 1);
        const int value = tens * 10 + ones;
        return tens < 0 || ones < 0 || value > limit ? -1 : value;
    };
    const int hours = field(1, 23);
    const int minutes = text.at(3) == QLatin1Char(':') ? field(4, 59) : -1;
    int seconds = 0;
    if (text.size() == 9)
        seconds = text.at(6) == QLatin1Char(':') ? field(7, 59) : -1;
    if (hours < 0 || minutes < 0 || seconds < 0)
        return false;
    const qint64 msecs = ((hours * 60LL + minutes) * 60 + seconds) * 1000;
    *offsetMSecs = sign == QLatin1Char('-') ? -msecs : msecs;
    return true;
}
