#include "ZoneStampReader.h"

#include "LoadMessages.h"
#include "ReadingFormat.h"
#include "TimeLineClock.h"
#include "ZoneRules.h"

#include <QStringView>
#include <QVector>

#include <algorithm>

namespace
{
// Where a format's zone is (ReadingFormat::zoneField), the format without it
// and whether only literal text follows it: a file's rows share one format,
// whose quotes are walked once.
struct ZoneField {
    QString format;
    int at = -1;
    QString restFormat;
    bool last = false;
};

const ZoneField& zoneField(const QString& format)
{
    thread_local ZoneField field;
    if (field.format != format || field.format.isNull()) {
        field.format = format;
        field.at = ReadingFormat::zoneField(format);
        field.restFormat = ReadingFormat::withZoneWritten(format, QString());
        field.last = field.at >= 0 && ReadingFormat::onlyLiteralsAfter(format, field.at);
    }
    return field;
}

// The characters a zone's name or offset starts with: a letter or a sign,
// never a digit or punctuation (so the end of a reading's seconds that a
// text touches is not looked up).
bool startsZone(QChar c)
{
    const ushort u = c.unicode();
    return u < 127 && (c.isLetter() || u == '-' || u == '+');
}

// The characters a zone's name or offset is written with.
bool inZoneName(QChar c)
{
    const ushort u = c.unicode();
    return u < 127 &&
           (c.isLetterOrNumber() || u == '-' || u == '+' || u == '/' || u == ':' || u == '.' || u == '_');
}

// A zone that a text may hold: from `from`, `size` characters.
struct ZonePlace {
    int from;
    int size;
};

// The runs of name characters of a text, from the side where the format has its zone.
QVector<ZonePlace> zoneRuns(const QString& text, bool fromTheEnd)
{
    QVector<ZonePlace> runs;
    for (int at = 0; at < text.size();) {
        if (!inZoneName(text.at(at))) {
            ++at;
            continue;
        }
        const int from = at;
        while (at < text.size() && inZoneName(text.at(at)))
            ++at;
        runs.append({from, at - from});
    }
    if (fromTheEnd)
        std::reverse(runs.begin(), runs.end());
    return runs;
}

// The places a text may hold its zone, most likely first: each run of name
// characters whole, or its end or start where the zone touches a field, no
// longer than `longest`: a few per run, however long it is.
QVector<ZonePlace> zonePlaces(const ZonePlace& run, int longest)
{
    QVector<ZonePlace> places;
    if (run.size <= longest)
        places.append(run);
    const int most = qMin(run.size - 1, longest);
    for (int size = most; size > 0; --size)
        places.append({run.from + run.size - size, size});
    for (int size = most; size > 0; --size)
        places.append({run.from, size});
    return places;
}

// Where a text may hold a zone that names none, most likely first: one to
// three words (runs without a blank) from the zone's side, then the ends
// (or, for a zone first, the starts) of runs of name characters, shortest
// first, no longer than `longest`.
QVector<ZonePlace> refusedZonePlaces(const QString& text, const QVector<ZonePlace>& runs, bool fromTheEnd,
                                     bool first, int longest)
{
    QVector<ZonePlace> words;
    for (int at = 0; at < text.size();) {
        if (text.at(at).isSpace()) {
            ++at;
            continue;
        }
        const int from = at;
        while (at < text.size() && !text.at(at).isSpace())
            ++at;
        words.append({from, at - from});
    }
    QVector<ZonePlace> places;
    for (int count = 1; count <= 3 && count <= words.size(); ++count) {
        for (int k = 0; k + count <= words.size(); ++k) {
            const int start = fromTheEnd ? words.size() - count - k : k;
            const ZonePlace& a = words.at(start);
            const ZonePlace& b = words.at(start + count - 1);
            places.append({a.from, b.from + b.size - a.from});
        }
    }
    for (const ZonePlace& run : runs) {
        for (int size = 1; size < qMin(run.size, longest + 1); ++size) {
            if (!first)
                places.append({run.from + run.size - size, size});
            if (first || !fromTheEnd)
                places.append({run.from, size});
        }
    }
    return places;
}

// The longest zone text the clock module reads: the longest listed name,
// or an offset such as "UTC+01:00".
int longestZoneText()
{
    return qMax(9, ZoneRules::longestListedName());
}

// Rows repeat their stray text: a run none of whose places names a zone on
// the machine's zone is not looked at again, so a refused row costs about
// what a read one does. The last few such runs are kept, the most recently
// met first, so that a row's changing date and time do not push its stray
// text out. What names a zone hangs on the machine's zone (its
// abbreviations): they are forgotten when that changes.
class BarrenRuns
{
public:
    static BarrenRuns& ofMachineZone()
    {
        thread_local BarrenRuns runs;
        const ZoneRules* machine = ZoneRules::machineZone();
        if (runs.m_on != machine)
            runs = BarrenRuns(machine);
        return runs;
    }
    // Whether the run was met before; it is then the most recently met.
    bool met(QStringView run)
    {
        QString* const found =
            std::find_if(std::begin(m_runs), std::end(m_runs),
                         [&run](const QString& barren) { return !barren.isNull() && run == barren; });
        if (found == std::end(m_runs))
            return false;
        std::rotate(std::begin(m_runs), found, found + 1);
        return true;
    }
    void add(QStringView run)
    {
        std::rotate(std::begin(m_runs), std::end(m_runs) - 1, std::end(m_runs));
        m_runs[0] = run.toString();
    }

private:
    explicit BarrenRuns(const ZoneRules* on = nullptr) : m_on(on) {}
    static const int Remembered = 4;
    QString m_runs[Remembered];
    const ZoneRules* m_on;
};

// The zone a text names where removing it leaves a reading, tried in the
// runs of name characters from the format's zone side: its clock, for the
// reading the rest shows, goes to *clock, and its text to *read.
bool readNamedZone(const QString& text, const QVector<ZonePlace>& runs, const QString& restFormat,
                   const ZoneStampReader::RestReader& readRest, TimeLineClock* clock, QString* read)
{
    // A text can hold a zone the clock reads in several ways (a run of
    // letters, an offset inside a date) only a few of which leave a reading:
    // a bounded number is tried, so a line of many runs costs no more.
    const int MostTried = 8;
    BarrenRuns& barren = BarrenRuns::ofMachineZone();
    int tried = 0;
    TimeLineClock zone;
    for (const ZonePlace& run : runs) {
        // No zone starts before the run's first letter or sign, so what is
        // looked up is told by the run from there (a row's changing seconds
        // that stray text touches are not).
        int lead = run.from;
        while (lead < run.from + run.size && !startsZone(text.at(lead)))
            ++lead;
        if (lead == run.from + run.size)
            continue;
        const QStringView runText = QStringView(text).mid(lead, run.from + run.size - lead);
        if (barren.met(runText))
            continue;
        bool named = false;
        for (const ZonePlace& place : zonePlaces(run, longestZoneText())) {
            const QStringView zoneText = QStringView(text).mid(place.from, place.size);
            if (!startsZone(zoneText.front()) || !TimeLineClock::ofZoneText(zoneText, 0, &zone))
                continue;
            named = true;
            QString rest = text;
            rest.remove(place.from, place.size);
            const QDateTime reading = readRest(rest, restFormat);
            if (reading.isValid()) {
                *clock = TimeLineClock::ofZoneTextAt(zoneText, reading.toMSecsSinceEpoch(), zone);
                if (read)
                    *read = zoneText.toString();
                return true;
            }
            if (++tried == MostTried)
                return false;
        }
        if (!named)
            barren.add(runText);
    }
    return false;
}

// The text the zone stands in, where it names none: the shortest text on the
// zone's side whose removal leaves a reading. That is a word or a few (a text
// with a blank or a character no zone is written with, "UTC +01:00",
// "Europe/Berlin;rm"), or where the zone touches a field the end or start of
// a run of name characters ("12:00:00+14:30"). False where none leaves one.
bool refusedZoneText(const QString& text, const QVector<ZonePlace>& runs, const QString& restFormat,
                     bool fromTheEnd, bool first, const ZoneStampReader::RestReader& readRest,
                     QString* zoneText)
{
    const int MostNamed = 12;
    int tried = 0;
    for (const ZonePlace& place : refusedZonePlaces(text, runs, fromTheEnd, first, longestZoneText())) {
        QString rest = text;
        rest.remove(place.from, place.size);
        if (readRest(rest, restFormat).isValid()) {
            if (zoneText)
                *zoneText = text.mid(place.from, place.size);
            return true;
        }
        if (++tried == MostNamed)
            break;
    }
    return false;
}
} // namespace

ZoneStampReader::Stamp ZoneStampReader::read(const QString& text, const QString& format, TimeLineClock* clock,
                                             const RestReader& readRest, QString* zoneText)
{
    const ZoneField& field = zoneField(format);
    const int zoneAt = field.at;
    if (zoneAt == -1)
        return Stamp::NoZone;
    if (zoneAt == -2)
        return Stamp::NoReading;
    const bool fromTheEnd = field.last;
    const QVector<ZonePlace> runs = zoneRuns(text, fromTheEnd);
    if (readNamedZone(text, runs, field.restFormat, readRest, clock, zoneText))
        return Stamp::Read;
    return refusedZoneText(text, runs, field.restFormat, fromTheEnd, zoneAt == 0, readRest, zoneText)
               ? Stamp::UnknownZone
               : Stamp::NoReading;
}

namespace
{
// Zone abbreviations are three to six letters ("EST", "CEST", "ChST"); no
// name the database lists is.
bool looksLikeAbbreviation(const QString& text)
{
    if (text.size() < 3 || text.size() > 6)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
}

// How the machine's zone is named, for a refused line's message: taken once
// while the machine's zone stays (machineZone), since where TZ is unset the
// name costs a look at /etc/localtime, and a file of another zone's stamps
// refuses every row.
QString machineZoneName()
{
    thread_local bool asked = false;
    thread_local const ZoneRules* on = nullptr;
    thread_local QString name;
    const ZoneRules* machine = ZoneRules::machineZone();
    if (!asked || on != machine) {
        asked = true;
        on = machine;
        name = QString::fromUtf8(ZoneRules::machineZoneName());
    }
    return name;
}

// The digits a refused zone text starts with, where a zone follows them: no
// zone starts with a digit, so they are digits of the field before the zone
// that the format does not read (a fraction written to more places than its
// "z" reads).
int digitsBeforeAZone(const QString& text)
{
    int digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    TimeLineClock zone;
    return digits > 0 && digits < text.size() &&
                   TimeLineClock::ofZoneText(QStringView(text).mid(digits), 0, &zone)
               ? digits
               : 0;
}
} // namespace

QString ZoneStampReader::unknownZoneMessage(const QString& text)
{
    if (const int digits = digitsBeforeAZone(text))
        return QStringLiteral(": %1 names no time zone: %2 does, and the digits %3 before it are more than "
                              "the format reads there (a fraction of a second is read to three digits, "
                              "as many as its \"z\" or \"zzz\" reads)")
            .arg(LoadMessages::quoted(text), LoadMessages::quoted(QStringView(text).mid(digits)),
                 LoadMessages::quoted(QStringView(text).left(digits)));
    // An abbreviation is read by the zone of the computer that reads it
    // alone: the same file reads on a computer in the logger's zone.
    if (looksLikeAbbreviation(text)) {
        const QString machine = machineZoneName();
        return QStringLiteral(
                   ": %1 is not an abbreviation this computer's time zone%2 uses: a stamp with a "
                   "zone's abbreviation is read only on a computer in that zone, one with an offset "
                   "(such as +02:00) on every computer")
            .arg(LoadMessages::quoted(text),
                 machine.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(machine));
    }
    return QStringLiteral(": %1 names no time zone of the system's time-zone database")
        .arg(LoadMessages::quoted(text));
}
