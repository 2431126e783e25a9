#include "StampedRecordClock.h"

#include "DateTimeFormatReader.h"

void StampedRecordClock::add(const DateTimeFormatReader& reader)
{
    if (!m_any)
        m_first = reader.lastClock();
    m_any = true;
    m_allLocal = m_allLocal && reader.lastOnLocalClock();
}

TimeLineClock StampedRecordClock::clock() const
{
    return m_any && m_allLocal ? TimeLineClock() : m_first;
}
