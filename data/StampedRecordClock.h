#pragma once

#include "TimeLineClock.h"

class DateTimeFormatReader;

// The clock a record read row by row takes its days from, which its reader
// hands the time line once the rows are read. A record keeps the clock of its
// first row (the local clock, the named zone its stamp names or a fixed
// offset): rows stamped with another zone later are placed by their own
// stamps but take their days from it. A record every one of whose stamps
// names the machine's local clock at its instant (a local logger writing
// "CET" in winter and "CEST" in summer, or "+01:00" and "+02:00") is on the
// local clock, so its summer days start at local midnight too, yet its rows
// are instants every machine reads alike (TimeLineClock::stampedLocal); one
// kept on "CET" all year stays on a fixed +01:00.
class StampedRecordClock
{
public:
    // The row the reader read last, kept by the record.
    void add(const DateTimeFormatReader& reader);
    TimeLineClock clock() const;

private:
    bool m_any = false;
    bool m_allLocal = true;
    bool m_stamped = false; // a row came with a zone of its own
    TimeLineClock m_first;
};
