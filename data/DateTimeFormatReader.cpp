#include "DateTimeFormatReader.h"

#include "TextRules.h"

#include <QLocale>

#include <utility>

DateTimeFormatReader::DateTimeFormatReader(const QString& format, Kind kind) : m_reading(format, kind) {}

// Every row read costs this: kept beside its callers.
inline void DateTimeFormatReader::placed(TimeLineClock clock, qint64 reading, qint64 msecsSinceEpoch,
                                         bool shownTwice)
{
    m_lastPlacedOnAClock = true;
    m_lastClock = std::move(clock);
    m_lastReading = reading;
    m_lastShownTwice = shownTwice;
    m_lastStep = m_lastMSecs == TimeLineClock::NoInstant ? 0 : msecsSinceEpoch - m_lastMSecs;
    m_lastMSecs = msecsSinceEpoch;
}

QDate DateTimeFormatReader::date(QStringView text) const
{
    QDate date;
    QTime time;
    // A date or a time read alone has no zone: its "t" is a letter of text.
    return m_reading.readCompiled(text, &date, &time) ? date : QDate();
}

QTime DateTimeFormatReader::time(QStringView text) const
{
    QDate date;
    QTime time;
    return m_reading.readCompiled(text, &date, &time) ? time : QTime();
}

QDateTime DateTimeFormatReader::clockReading(QStringView text, qint64* msecsSinceEpoch)
{
    QDate date;
    QTime time;
    m_unknownZone.clear();
    m_lastStamped = false;
    if (m_reading.readCompiled(text, &date, &time))
        return clockReading(date, time, msecsSinceEpoch);
    // Only a format with a zone needs the clock module's reading of it.
    if (m_reading.isCompiled()) {
        m_lastPlacedOnAClock = false;
        return QDateTime();
    }
    bool onLocalClock = false;
    TimeLineClock zone;
    const QDateTime reading =
        TextRules::stampReading(text.toString(), m_reading.format(), &onLocalClock, &zone, &m_unknownZone,
                                &m_lastNamesLocalClock, m_reading.readsNumbersAsWritten());
    if (!reading.isValid()) {
        m_lastPlacedOnAClock = false;
        return reading;
    }
    // A text that names its own zone keeps it; a local reading is the
    // logger's clock, read as every other row is.
    m_lastStamped = m_lastNamesLocalClock || !onLocalClock;
    if (onLocalClock)
        return clockReading(reading.date(), reading.time(), msecsSinceEpoch);
    if (zone.isZone())
        return zoneReading(zone, reading.date(), reading.time(), msecsSinceEpoch);
    const qint64 msecs = reading.toMSecsSinceEpoch();
    // A row stamped with the local clock's offset is a reading of that clock
    // too: the rows around a reading it shows twice place that reading. Its
    // stamp tells its pass.
    if (m_lastNamesLocalClock) {
        placed(zone, msecs + zone.offsetAt(msecs), msecs, false);
    } else {
        m_lastPlacedOnAClock = false;
        m_lastClock = zone;
    }
    if (msecsSinceEpoch)
        *msecsSinceEpoch = msecs;
    return reading;
}

QDateTime DateTimeFormatReader::clockReading(const QDate& date, const QTime& time, qint64* msecsSinceEpoch)
{
    if (date != m_day.date)
        m_day = LocalDateTimeRun::day(date);
    qint64 msecs = 0;
    // The usual step of the rows stored, where the caller keeps them.
    const qint64 step = m_repeats && !m_day.plain ? m_repeats->recentStep() : m_lastStep;
    bool shownTwice = false;
    const QDateTime reading = LocalDateTimeRun::onDay(m_day, time, &msecs, m_lastMSecs, step, &shownTwice);
    if (reading.isValid())
        placed(TimeLineClock(), LocalDateTimeRun::reading(m_day, time), msecs, shownTwice);
    else
        m_lastPlacedOnAClock = false;
    if (msecsSinceEpoch)
        *msecsSinceEpoch = msecs;
    return reading;
}

QDateTime DateTimeFormatReader::zoneReading(const TimeLineClock& zone, const QDate& date, const QTime& time,
                                            qint64* msecsSinceEpoch)
{
    // The toolkit takes a reading the zone shows twice at one of its passes,
    // whatever the rows around it: the text gives the reading alone.
    if (zone != m_zone.clock()) {
        m_zone = ReadingPlacement(zone);
        if (m_repeats)
            m_repeats->setClock(zone);
    }
    const qint64 reading = TimeLineClock::reading(date, time);
    const bool shownTwice = zone.passes(reading).count == 2;
    const qint64 step = shownTwice && m_repeats ? m_repeats->recentStep() : m_lastStep;
    const qint64 msecs = m_zone.instantOf(date, time, m_lastMSecs, step);
    placed(zone, reading, msecs, shownTwice);
    if (msecsSinceEpoch)
        *msecsSinceEpoch = msecs;
    return zone.at(msecs);
}
