#include "TimeLineClock.h"

TimeLineClock::TimeLineClock(const QDateTime& like)
{
    if (!like.isValid() || LocalClock::reads(like) || !like.timeZone().isValid())
        return;
    m_zone = like.timeZone();
    // A zone with no changes (an offset or UTC a stamp names) keeps one offset.
    m_kind = m_zone.hasTransitions() ? Kind::Zone : Kind::Fixed;
    if (m_kind == Kind::Fixed)
        m_offset = qint64(m_zone.offsetFromUtc(like)) * 1000;
}

bool TimeLineClock::operator==(const TimeLineClock& other) const
{
    return m_kind == other.m_kind && (m_kind == Kind::Local || m_zone == other.m_zone);
}

qint64 TimeLineClock::offsetAt(qint64 msecsSinceEpoch) const
{
    if (m_kind == Kind::Local)
        return LocalClock::offsetAt(msecsSinceEpoch);
    if (m_kind == Kind::Fixed)
        return m_offset;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
    return utc.isValid() ? qint64(m_zone.offsetFromUtc(utc)) * 1000 : 0;
}

LocalClock::Passes TimeLineClock::passes(qint64 reading) const
{
    return m_kind == Kind::Local ? LocalClock::passes(reading) : LocalClock::passes(reading, *this);
}

qint64 TimeLineClock::instantOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep) const
{
    return m_kind == Kind::Local ? LocalClock::instantOf(date, time, lastMSecs, lastStep)
                                 : LocalClock::instantOf(date, time, lastMSecs, lastStep, *this);
}

qint64 TimeLineClock::dayStart(const QDate& date) const
{
    return m_kind == Kind::Local ? LocalClock::dayStart(date) : LocalClock::dayStart(date, *this);
}

QDateTime TimeLineClock::at(qint64 msecsSinceEpoch) const
{
    if (m_kind == Kind::Local)
        return LocalClock::at(msecsSinceEpoch);
    const QDateTime held = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, m_zone);
    if (m_kind == Kind::Fixed)
        return held;
    const qint64 offset = offsetAt(msecsSinceEpoch);
    if (held.isValid() && held.toMSecsSinceEpoch() == msecsSinceEpoch &&
        held.offsetFromUtc() * 1000LL == offset)
        return held;
    // Around a change of the zone's standard offset the toolkit may have no
    // date-time of the zone for an instant the zone shows, or one that reads
    // back at another pass: the zone's offset then shows the same reading.
    if (!QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).isValid())
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, QTimeZone(int(offset / 1000)));
}
