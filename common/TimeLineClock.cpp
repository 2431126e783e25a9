#include "TimeLineClock.h"
#include "ZoneRules.h"

#include <algorithm>

namespace
{
const qint64 MSecsPerDay = 86400000;
} // namespace

TimeLineClock TimeLineClock::named(const QByteArray& listedId)
{
    TimeLineClock clock;
    const ZoneRules* rules = ZoneRules::find(listedId);
    if (!rules)
        return clock;
    if (rules->keepsOneOffset())
        return fixed(rules->offsetAt(0));
    clock.m_kind = Kind::Zone;
    clock.m_id = listedId;
    clock.m_rules = rules;
    return clock;
}

namespace
{
// Whether the text is `ascii` (a short name), compared in place: every
// stamped row asks about several names.
bool isName(QStringView text, const char* ascii)
{
    int i = 0;
    for (; ascii[i] != '\0'; ++i)
        if (i >= text.size() || text[i].unicode() != ushort(ascii[i]))
            return false;
    return i == text.size();
}

// UTC names the same clock on every machine.
bool isUtc(QStringView text)
{
    return isName(text, "UTC") || isName(text, "Z");
}

// Reads `count` decimal digits at *at; -1 where they are not all there.
int digitsAt(QStringView text, int* at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i, ++*at) {
        if (*at >= text.size() || text.at(*at) < QLatin1Char('0') || text.at(*at) > QLatin1Char('9'))
            return -1;
        value = value * 10 + (text.at(*at).unicode() - '0');
    }
    return value;
}

// A stamp's offset "[UTC]+hh:mm", "+h:mm", "+hhmm" or "+hh" (a single hour
// digit only after "UTC"), at most 14 hours, as far as any zone has been
// ahead of or behind UTC: the forms a stamp has always been read with.
// False for any other text. (A project stores offsets in one form of its
// own, which StoredDateTime::offsetOf reads.)
bool stampOffset(QStringView text, qint64* offsetMSecs)
{
    const bool utc = text.size() > 3 && isName(text.left(3), "UTC");
    if (utc)
        text = text.mid(3);
    if (text.size() < 2 || (text.at(0) != QLatin1Char('+') && text.at(0) != QLatin1Char('-')))
        return false;
    const bool negative = text.at(0) == QLatin1Char('-');
    const QStringView digits = text.mid(1);
    int colon = -1;
    for (int i = 0; i < digits.size() && colon < 0; ++i)
        if (digits[i] == QLatin1Char(':'))
            colon = i;
    int at = 0, hours = -1, minutes = 0;
    if (colon == 1 || colon == 2) {
        hours = digitsAt(digits, &at, colon);
        ++at;
        minutes = digitsAt(digits, &at, 2);
    } else if (colon < 0 && (digits.size() == 4 || digits.size() == 2 || (utc && digits.size() == 1))) {
        hours = digitsAt(digits, &at, qMin(2, int(digits.size())));
        if (digits.size() == 4)
            minutes = digitsAt(digits, &at, 2);
    }
    if (hours < 0 || minutes < 0 || minutes > 59 || at != digits.size() || hours * 60 + minutes > 14 * 60)
        return false;
    const qint64 offset = (hours * 60 + minutes) * qint64(60000);
    *offsetMSecs = negative ? -offset : offset;
    return true;
}

// Every zone text starts with a letter or a sign: a run of digits (a
// reading's own field) is none, without asking the database.
bool startsAsZoneText(QStringView text)
{
    const ushort first = text.isEmpty() ? 0 : text.front().unicode();
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '+' || first == '-';
}

// The old zone names that are abbreviations too ("CET", "EST", "GMT") name
// their standard offset on every machine, as the C library's date reads
// them (CET is +01:00 in July), whatever the database makes of the name and
// whichever other names the machine's zone goes by.
bool standardAbbreviation(QStringView text, qint64* offsetMSecs)
{
    static const struct {
        const char* name;
        int minutes;
    } Standard[] = {{"GMT", 0},   {"WET", 0},    {"CET", 60},   {"MET", 60},
                    {"EET", 120}, {"EST", -300}, {"MST", -420}, {"HST", -600}};
    for (const auto& abbreviation : Standard)
        if (isName(text, abbreviation.name)) {
            *offsetMSecs = abbreviation.minutes * 60000LL;
            return true;
        }
    return false;
}
} // namespace

bool TimeLineClock::ofZoneText(QStringView text, qint64 reading, TimeLineClock* clock)
{
    // UTC and offsets name the same clock on every machine, a UTC machine's
    // too.
    qint64 offset = 0;
    if (!startsAsZoneText(text))
        return false;
    if (isUtc(text)) {
        *clock = fixed(0);
        return true;
    }
    if (stampOffset(text, &offset) || standardAbbreviation(text, &offset)) {
        *clock = fixed(offset);
        return true;
    }
    // Any other abbreviation names one offset, whatever the season: a logger
    // kept on standard time all year writes "CET" in July too, and one that
    // writes "CEST" and "CET" through the repeated hour tells its passes
    // apart by them. The machine's own zone says which offset its
    // abbreviations name ("BST" in London), as it gave it at the reading.
    const ZoneRules* machine = ZoneRules::machineZone();
    if (machine && machine->abbreviationOffset(text, reading, &offset)) {
        *clock = fixed(offset);
        return true;
    }
    return ofListedName(text, clock);
}

TimeLineClock TimeLineClock::ofZoneTextAt(QStringView text, qint64 reading, const TimeLineClock& read)
{
    // Only an abbreviation's offset hangs on the reading, and an
    // abbreviation names a fixed offset.
    TimeLineClock clock = read;
    if (read.isFixed())
        ofZoneText(text, reading, &clock);
    return clock;
}

bool TimeLineClock::namesLocalClock(QStringView text, qint64 reading, const TimeLineClock& read)
{
    if (!read.isFixed() || isUtc(text))
        return false;
    // The offset the text names, as an offset or as one of the machine
    // zone's own abbreviations, is the one the row was placed at.
    qint64 named = 0;
    const ZoneRules* machine = ZoneRules::machineZone();
    if (!stampOffset(text, &named) && (!machine || !machine->abbreviationOffset(text, reading, &named)))
        return false;
    if (named != read.m_offset)
        return false;
    // The machine zone's own table is the local clock's, without a call into
    // the C library for every stamped row.
    const qint64 instant = reading - named;
    return (machine ? machine->offsetAt(instant) : LocalClock::offsetAt(instant)) == named;
}

bool TimeLineClock::namesBothPasses(QStringView text, qint64 reading)
{
    qint64 offset = 0;
    if (!startsAsZoneText(text) || isUtc(text) || stampOffset(text, &offset) ||
        standardAbbreviation(text, &offset))
        return false;
    // Only a reading the local clock shows twice can be named by both its
    // passes: one within a day of a change of the clock. The machine zone's
    // own table shows the local clock's changes and passes without a call
    // into the C library for every stamped row.
    const ZoneRules* machine = ZoneRules::machineZone();
    if (!machine || !machine->changesBetween(reading - MSecsPerDay, reading + MSecsPerDay) ||
        !machine->abbreviationOffset(text, reading, &offset))
        return false;
    // A machine zone set by a rule rather than by name is asked through
    // the local clock.
    const Passes shown = named(ZoneRules::machineZoneName()).passes(reading);
    return shown.count == 2 && machine->goesBy(text, shown.first) && machine->goesBy(text, shown.second);
}

bool TimeLineClock::ofListedName(QStringView text, TimeLineClock* clock)
{
    // Rows repeat their stamp's zone.
    thread_local QString lastText;
    thread_local TimeLineClock last;
    if (!lastText.isEmpty() && text == lastText) {
        *clock = last;
        return true;
    }
    const TimeLineClock read = named(ZoneRules::listedName(text));
    if (read.isLocal())
        return false; // not listed, or listed yet its rules cannot be read
    lastText = text.toString();
    last = read;
    *clock = read;
    return true;
}

TimeLineClock TimeLineClock::stampedLocal()
{
    TimeLineClock clock;
    clock.m_stamped = true;
    return clock;
}

TimeLineClock TimeLineClock::fixed(qint64 offsetMSecs)
{
    TimeLineClock clock;
    clock.m_kind = Kind::Fixed;
    clock.m_offset = offsetMSecs;
    return clock;
}

bool TimeLineClock::operator==(const TimeLineClock& other) const
{
    if (m_kind != other.m_kind || m_stamped != other.m_stamped)
        return false;
    return m_kind == Kind::Local || (m_kind == Kind::Fixed ? m_offset == other.m_offset : m_id == other.m_id);
}

qint64 TimeLineClock::offsetAt(qint64 msecsSinceEpoch) const
{
    if (m_kind == Kind::Local)
        return LocalClock::offsetAt(msecsSinceEpoch);
    if (m_kind == Kind::Fixed)
        return m_offset;
    // Only a zone the database lists is named.
    return m_rules->offsetAt(msecsSinceEpoch);
}

qint64 TimeLineClock::reading(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

TimeLineClock::Passes TimeLineClock::passes(qint64 reading) const
{
    // Offsets lie within a day of UTC, so a day before the reading as UTC
    // lies before every instant showing it, and a day after after every one:
    // the offsets there are those before and after any change near it. The
    // offset the clock has at the reading taken as UTC catches a change
    // between two others.
    qint64 found[3];
    int n = 0;
    for (const qint64 offset : {offsetAt(reading - MSecsPerDay), offsetAt(reading + MSecsPerDay),
                                offsetAt(reading - offsetAt(reading))}) {
        const qint64 instant = reading - offset;
        if (offsetAt(instant) == offset && std::find(found, found + n, instant) == found + n)
            found[n++] = instant;
    }
    // At most three: sorted by hand, which the compiler's bounds check of
    // std::sort over a small array cannot follow.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && found[j] < found[j - 1]; --j)
            std::swap(found[j], found[j - 1]);
    Passes passes;
    passes.count = std::min(n, 2);
    if (n > 0) {
        passes.first = found[0];
        passes.second = found[n - 1];
    }
    return passes;
}

qint64 TimeLineClock::shownBefore(qint64 msecsSinceEpoch) const
{
    const Passes shown = passes(msecsSinceEpoch + offsetAt(msecsSinceEpoch));
    return shown.count == 2 && shown.second == msecsSinceEpoch ? shown.second - shown.first : 0;
}

qint64 TimeLineClock::dayStart(const QDate& date) const
{
    if (!date.isValid())
        return NoInstant;
    const qint64 midnight = reading(date, QTime(0, 0));
    const Passes shown = passes(midnight);
    if (shown.count > 0)
        return shown.first;
    // The clock skips midnight: the day starts with the change that puts it
    // past midnight, the first instant whose reading is midnight or later.
    // Offsets lie within a day of UTC, so a day before midnight taken as UTC
    // shows an earlier reading and a day after a later one. Offsets and the
    // instants of changes are whole seconds.
    qint64 before = midnight - MSecsPerDay, after = midnight + MSecsPerDay;
    while (after - before > 1000) {
        const qint64 middle = before + (after - before) / 2000 * 1000;
        if (middle + offsetAt(middle) >= midnight)
            after = middle;
        else
            before = middle;
    }
    return after;
}

qint64 TimeLineClock::dayEnd(const QDate& date) const
{
    return dayEnd(dayStart(date), dayStart(date.addDays(1)));
}

qint64 TimeLineClock::dayEnd(qint64 start, qint64 nextStart)
{
    return start != NoInstant && nextStart != NoInstant && nextStart > start ? nextStart : NoInstant;
}

QDateTime TimeLineClock::after(const QDateTime& origin, qint64 msecs) const
{
    if (!origin.isValid())
        return origin.addMSecs(msecs);
    return at(origin.toMSecsSinceEpoch() + msecs);
}

QDateTime TimeLineClock::at(qint64 msecsSinceEpoch) const
{
    if (m_kind == Kind::Local)
        return LocalClock::at(msecsSinceEpoch);
    if (!QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).isValid())
        return QDateTime();
    return LocalClock::onOffset(msecsSinceEpoch, offsetAt(msecsSinceEpoch));
}

QDateTime TimeLineClock::held(qint64 msecsSinceEpoch) const
{
    return m_kind == Kind::Local ? LocalClock::held(msecsSinceEpoch) : at(msecsSinceEpoch);
}

qint64 TimeLineClock::OffsetMemo::offsetAt(const TimeLineClock& clock, qint64 msecsSinceEpoch)
{
    // A zone's or a fixed offset's answer costs less than a look-up.
    if (!clock.isLocal())
        return clock.offsetAt(msecsSinceEpoch);
    Known& slot = m_known[size_t((quint64(msecsSinceEpoch) * 0x9E3779B97F4A7C15ull) >> 56)];
    if (slot.at != msecsSinceEpoch) {
        slot.at = msecsSinceEpoch;
        slot.offset = clock.offsetAt(msecsSinceEpoch);
    }
    return slot.offset;
}

TimeLineClock::Day TimeLineClock::day(const QDate& date) const
{
    OffsetMemo memo;
    return day(date, memo);
}

TimeLineClock::Day TimeLineClock::day(const QDate& date, OffsetMemo& memo) const
{
    Day day;
    day.date = date;
    if (!date.isValid())
        return day;
    const qint64 start = reading(date, QTime(0, 0));
    const qint64 offset = memo.offsetAt(*this, start - memo.offsetAt(*this, start));
    const qint64 midnight = start - offset;
    // A change repeats or skips readings of the day when it falls inside it,
    // or shortly before or after it by as much as it moves the clock (a few
    // hours at most). Changes are months apart, or at least several hours:
    // the offset at every quarter of the day and half a day around it shows
    // any of them. A fixed offset has none.
    if (m_kind != Kind::Fixed) {
        for (qint64 at = midnight - MSecsPerDay / 2; at <= midnight + MSecsPerDay * 3 / 2;
             at += MSecsPerDay / 4) {
            if (memo.offsetAt(*this, at) != offset)
                return day;
        }
    }
    day.plain = true;
    day.start = start;
    day.offset = offset;
    return day;
}

QDateTime TimeLineClock::Day::after(qint64 msecs) const
{
    return LocalClock::onOffset(start - offset + msecs, offset);
}

qint64 TimeLineClock::dayStart(const Day& day) const
{
    return day.plain ? day.start - day.offset : dayStart(day.date);
}
