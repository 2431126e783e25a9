#pragma once

#include <QDateTime>
#include <QTimeZone>

// A zone's changes from `from` to `to`, asked of the toolkit a decade at a
// time: asked across the last change its zone file lists, it leaves out the
// changes the file's rule gives after that, which the C library knows.
inline QTimeZone::OffsetDataList zoneChanges(const QTimeZone& zone, const QDateTime& from,
                                             const QDateTime& to)
{
    QTimeZone::OffsetDataList changes;
    for (QDateTime start = from; start < to;) {
        const QDateTime end = std::min(start.addYears(10), to);
        for (const QTimeZone::OffsetData& change : zone.transitions(start, end))
            if (changes.isEmpty() || changes.last().atUtc < change.atUtc)
                changes << change;
        start = end;
    }
    return changes;
}
