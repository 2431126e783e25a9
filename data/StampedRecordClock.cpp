/*
 * Folds the rows into running flags and the first clock, from which clock() picks one; with no
 * rows it gives a default clock.
 */
#include "StampedRecordClock.h"

#include "DateTimeFormatReader.h"

void StampedRecordClock::add(const DateTimeFormatReader& reader)
{
    if (!m_any)
        m_first = reader.lastClock();
    m_any = true;
    m_allLocal = m_allLocal && reader.lastOnLocalClock();
    m_stamped = m_stamped || reader.lastStamped();
}

TimeLineClock StampedRecordClock::clock() const
{
    if (!m_any || !m_allLocal)
        return m_first;
    return m_stamped ? TimeLineClock::stampedLocal() : TimeLineClock();
}
