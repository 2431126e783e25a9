#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class TimeLineClock;

// The one reader of what a format's zone ("t" outside quotes) stands for in a
// data file's time stamp, wherever the format places it. It finds where the
// stamp holds its zone text and hands that text to the clock module
// (TimeLineClock::ofZoneText) and nowhere else; a text that names no zone is
// named back to the user. TextRules::stampReading reads a stamp through it.
//
// A file's rows share one format and repeat their stray text, so between
// calls each thread remembers where the last format met holds its zone (its
// quotes walked once, until another format comes) and the last few runs of
// a text that named no zone (not looked up again). What names a zone hangs
// on the machine's zone, whose abbreviations count: those runs are
// forgotten when the machine's zone changes.
class ZoneStampReader
{
public:
    // NoZone for a format without a zone; Read, with the zone's text in
    // *zoneText; UnknownZone, with the text standing for it in *zoneText,
    // where the text names no zone the clock reads; NoReading where nothing
    // leaves a reading (or the format has two zones).
    enum class Stamp { NoZone, Read, UnknownZone, NoReading };
    // Reads the text without the zone, in the format without it, and gives
    // the reading it holds (its date and time of day held as UTC, which
    // picks the offset of an abbreviation), invalid where it holds none.
    using RestReader = std::function<QDateTime(const QString& rest, const QString& restFormat)>;

    // The zone's clock, for the reading the rest of the text shows, goes to
    // *clock. The places tried are bounded by the longest name the time-zone
    // database lists, however long the text.
    static Stamp read(const QString& text, const QString& format, TimeLineClock* clock,
                      const RestReader& readRest, QString* zoneText = nullptr);
    // The ending of a refused line's message that names a zone's text. For
    // an abbreviation it names the machine's zone, which it is none of, and
    // says that offsets are read on every machine.
    static QString unknownZoneMessage(const QString& zoneText);
};
