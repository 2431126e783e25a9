#pragma once

#include <QByteArray>
#include <QStringView>
#include <QTimeZone>

#include <string>
#include <vector>

// A named zone's offsets as the system's time-zone database holds them, at
// every instant: before the zone's first change too (its local mean time, or
// offset 0 for a station whose entry is "-00"), where the toolkit gives the
// first standard offset instead. Read through the date library's time zones,
// which Debian builds on the system's zoneinfo; after the last change the
// database lists, the yearly rule it ends with. A TimeLineClock of a named
// zone asks it for its offsets: a search in a table built once, without a
// call into the library.
namespace Posix
{
class time_zone;
}

class ZoneRules
{
public:
    // The rules of the zone the database names `id`, read once and kept for
    // the rest of the run (so the pointer stays valid); null where the
    // database does not know the id. Safe from any thread.
    // Only a name the database lists is ever looked up: nothing is opened
    // for any other.
    static const ZoneRules* find(const QByteArray& id);

    // The name as the database's own list of zones and links holds it (the
    // Zone and Link lines of its folder's tzdata.zi), or an empty array
    // where the list does not hold it: not the files of its folder, where
    // Debian links "localtime" to the machine's zone file. Costs no more
    // than the longest listed name, however long the text: a text from a
    // data file is looked up here and nowhere else.
    static QByteArray listedName(QStringView text);
    static bool isListed(const QByteArray& id);
    // The length of the longest name the list holds.
    static int longestListedName();

    // The rules of the machine's own zone, the one its local clock keeps:
    // named by TZ (":Europe/Berlin" too, and a posix/ or right/ copy as the
    // zone it copies), or, where TZ is not set, by the database file
    // /etc/localtime links to or by /etc/timezone. Null where that is no
    // zone the database lists (TZ set to a rule such as "CET-1CEST"). Read
    // again when TZ changes.
    static const ZoneRules* machineZone();
    // The zone the machine's zone copies where TZ (or /etc/localtime) names
    // the database's posix/ or right/ copy of a zone ("right/Europe/Berlin"
    // copies "Europe/Berlin"); empty otherwise. machineZone() is the zone
    // copied.
    static QByteArray copiedMachineZone();
    // How the machine's zone is named, for the user: the zone machineZone()
    // reads ("America/New_York", the zone a posix/ or right/ copy copies) or
    // the rule TZ sets; empty where the system names none.
    static QByteArray machineZoneName();

    // The offset, in milliseconds, of an abbreviation the zone has gone by
    // since 1970 ("CET" and "CEST" in Berlin), whatever the season: the one
    // it had in its use nearest to `reading` (a clock reading, milliseconds
    // since 1970 taken as UTC), a use that shows the reading being nearest.
    // Moscow's "MSK" is +04:00 in 2012 and +03:00 in 2020. False for a text
    // the zone has not gone by since 1970 (Honolulu's "HDT" of 1933).
    bool abbreviationOffset(QStringView text, qint64 reading, qint64* offsetMSecs) const;
    // Whether the zone goes by the abbreviation `text` at an instant
    // (milliseconds since 1970 UTC): Moscow's "MSK" on both sides of its
    // change back of 26 October 2014. False where the zone's table ends
    // without a yearly rule (the toolkit answers there, and names nothing).
    bool goesBy(QStringView text, qint64 msecsSinceEpoch) const;

    // Whether the zone's offset changes at an instant after `from` and no
    // later than `to` (milliseconds since 1970 UTC, `from` before `to`); true
    // where its table cannot tell (past the last change it lists, where the
    // toolkit answers).
    bool changesBetween(qint64 from, qint64 to) const;
    // Whether the zone keeps one offset at every instant (UTC, Etc/GMT+3).
    bool keepsOneOffset() const { return m_changes.empty() && !m_toolkit.isValid(); }

    ZoneRules(const ZoneRules&) = delete;
    ZoneRules& operator=(const ZoneRules&) = delete;

    // How far the zone is ahead of UTC at an instant (milliseconds since
    // 1970 UTC), in milliseconds.
    qint64 offsetAt(qint64 msecsSinceEpoch) const;

private:
    ZoneRules() = default;
    // The rules a TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3" gives, read
    // once; null where it is none.
    static const ZoneRules* ofRule(const std::string& rule);
    bool read(const QByteArray& id);
    bool readRule(const std::string& rule);
    void addYearlyRule(const Posix::time_zone& yearly, qint64 fromMSecs, qint64 shiftMSecs);
    void addChange(qint64 msecsSinceEpoch, qint64 offset);

    // The instants at which the offset changes, in order, and the offset
    // before the first of them and from each on: offsets has one more entry.
    std::vector<qint64> m_changes;
    std::vector<qint64> m_offsets;
    // Where the table ends. With the zone's yearly rule it runs 400 years
    // past where it would have to: the calendar repeats every 400 years, so
    // a later instant is that many years earlier. Where the library cannot
    // read the rule, the toolkit answers after the last listed change.
    qint64 m_tableEnd = 0;
    bool m_repeats = false;
    // An abbreviation's uses since 1970 at one offset, from the start of
    // the first to the end of the last: between two of them the offset is
    // the same whichever is nearer.
    struct AbbreviationUse {
        std::string abbreviation;
        qint64 from;
        qint64 to;
        qint64 offset;
    };
    std::vector<AbbreviationUse> m_abbreviations;
    void addAbbreviation(const std::string& abbreviation, qint64 from, qint64 to, qint64 offset);
    // The instants, in order, from which the zone goes by another
    // abbreviation, and the abbreviation it goes by from each on (none
    // before the first): every abbreviation of its history, in turn.
    std::vector<qint64> m_abbreviationChanges;
    std::vector<std::string> m_abbreviationsInTurn;
    void addAbbreviationChange(qint64 from, const std::string& abbreviation);
    // An instant past the table's end as the instant the table repeats it
    // at, where it repeats.
    qint64 inTable(qint64 msecsSinceEpoch) const;
    QTimeZone m_toolkit;
};
