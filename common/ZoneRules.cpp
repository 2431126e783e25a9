#include "ZoneRules.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <date/ptz.h>
#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using Seconds = std::chrono::seconds;
using date::sys_seconds;

// Where Debian's build of the library reads the zones.
const char ZoneFolder[] = "/usr/share/zoneinfo/";

const qint64 MSecsPer400Years = 146097LL * 86400000;

qint64 utcMSecs(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The yearly rule a zone file ends with, for the instants after its last
// listed change: the line after the data of a file of version 2 or later.
// Empty where the file has none.
std::string yearlyRule(const QByteArray& id)
{
    QFile file(QString::fromLatin1(ZoneFolder) + QString::fromLatin1(id));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return std::string();
    const QByteArray data = file.readAll();
    if (!data.startsWith("TZif") || data.size() < 6 || data.at(4) < '2' || !data.endsWith('\n'))
        return std::string();
    const int from = data.lastIndexOf('\n', data.size() - 2);
    return from < 0 ? std::string() : data.mid(from + 1, data.size() - from - 2).toStdString();
}

// Seconds of a rule's time of day "[+-]h[:mm[:ss]]"; false where it is not one.
bool ruleTimeOfDay(const std::string& text, qint64* seconds)
{
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    static const qint64 unit[3] = {3600, 60, 1};
    qint64 total = 0;
    for (int field = 0; field < 3 && (field == 0 || i < text.size()); ++field) {
        if (field > 0 && text[i++] != ':')
            return false;
        const size_t from = i;
        while (i < text.size() && i - from < 3 && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == from)
            return false;
        total += std::stoll(text.substr(from, i - from)) * unit[field];
    }
    if (i != text.size())
        return false;
    *seconds = negative ? -total : total;
    return true;
}

// The yearly rule with its changes moved later by whole hours where one is at
// a negative time of day ("M3.5.0/-1": 23:00 of the day before), which the
// library's rule reader refuses; `shift` is how far, in seconds, and the
// changes the library then gives are that much too late. The rule as it is
// where no time is negative or it cannot be read.
std::string withTimesOfDayFromZero(const std::string& rule, qint64* shift)
{
    *shift = 0;
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t comma = rule.find(',', from);
        parts.push_back(rule.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (parts.size() != 3)
        return rule;
    qint64 times[2] = {7200, 7200}; // a change without a time is at 02:00
    for (int k = 0; k < 2; ++k) {
        const size_t slash = parts[size_t(k) + 1].find('/');
        if (slash != std::string::npos && !ruleTimeOfDay(parts[size_t(k) + 1].substr(slash + 1), &times[k]))
            return rule;
    }
    const qint64 earliest = std::min(times[0], times[1]);
    if (earliest >= 0)
        return rule;
    *shift = (-earliest + 3599) / 3600 * 3600;
    std::string shifted = parts[0];
    for (int k = 0; k < 2; ++k) {
        const std::string& part = parts[size_t(k) + 1];
        const qint64 t = times[k] + *shift;
        const auto twoDigits = [](qint64 n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        shifted += ',' + part.substr(0, part.find('/')) + '/' + std::to_string(t / 3600) + ':' +
                   twoDigits(t / 60 % 60) + ':' + twoDigits(t % 60);
    }
    return shifted;
}
} // namespace

namespace
{
// The names the database lists, in order, read once.
struct ListedNames {
    std::vector<std::string> names;
    size_t longest = 0;
    bool holds(const std::string& name) const
    {
        return !name.empty() && name.size() <= longest &&
               std::binary_search(names.begin(), names.end(), name);
    }
};

// The names of the database's own list: the Zone ("Z name ...") and Link
// ("L target name") lines of its compact source, which Debian's package
// ships beside the zone files. "Factory" names no clock of a place: it
// stands for a zone not yet set.
std::vector<std::string> namesOfTheDatabaseList()
{
    std::vector<std::string> names;
    QFile list(QString::fromLatin1(ZoneFolder) + QStringLiteral("tzdata.zi"));
    if (!list.open(QIODevice::ReadOnly))
        return names;
    while (!list.atEnd()) {
        const QByteArray line = list.readLine().trimmed();
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields.at(0) == "Z")
            names.push_back(fields.at(1).toStdString());
        else if (fields.size() >= 3 && fields.at(0) == "L")
            names.push_back(fields.at(2).toStdString());
    }
    names.erase(std::remove(names.begin(), names.end(), std::string("Factory")), names.end());
    return names;
}

const ListedNames& listedNames()
{
    static const ListedNames listed = [] {
        ListedNames l;
        l.names = namesOfTheDatabaseList();
        if (l.names.empty()) {
            // A system without the compact source: the date library's walk
            // of the folder, less what is no zone of the database.
            try {
                for (const date::time_zone& zone : date::get_tzdb().zones)
                    if (zone.name() != "localtime" && zone.name() != "posixrules" && zone.name() != "Factory")
                        l.names.push_back(zone.name());
            } catch (const std::exception&) {
                // No database: no name is listed.
            }
        }
        for (const std::string& name : l.names)
            l.longest = std::max(l.longest, name.size());
        std::sort(l.names.begin(), l.names.end());
        l.names.erase(std::unique(l.names.begin(), l.names.end()), l.names.end());
        return l;
    }();
    return listed;
}
} // namespace

QByteArray ZoneRules::listedName(QStringView text)
{
    const ListedNames& listed = listedNames();
    if (size_t(text.size()) > listed.longest)
        return QByteArray();
    std::string name;
    name.reserve(size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 127)
            return QByteArray();
        name.push_back(char(c.unicode()));
    }
    return listed.holds(name) ? QByteArray(name.data(), int(name.size())) : QByteArray();
}

int ZoneRules::longestListedName()
{
    return int(listedNames().longest);
}

bool ZoneRules::isListed(const QByteArray& id)
{
    return listedNames().holds(id.toStdString());
}

const ZoneRules* ZoneRules::find(const QByteArray& id)
{
    // Readers ask once per row, mostly for the zone they asked for last.
    thread_local QByteArray lastId;
    thread_local const ZoneRules* last = nullptr;
    if (!lastId.isNull() && id == lastId)
        return last;
    if (!isListed(id))
        return nullptr;
    static std::mutex guard;
    // Kept for the whole run: clocks hold pointers into it.
    static auto* known = new QHash<QByteArray, const ZoneRules*>();
    const std::lock_guard<std::mutex> lock(guard);
    auto found = known->constFind(id);
    if (found == known->constEnd()) {
        std::unique_ptr<ZoneRules> rules(new ZoneRules);
        found = known->insert(id, rules->read(id) ? rules.release() : nullptr);
    }
    lastId = id;
    last = *found;
    return last;
}

void ZoneRules::addChange(qint64 msecsSinceEpoch, qint64 offset)
{
    if (offset == m_offsets.back())
        return;
    m_changes.push_back(msecsSinceEpoch);
    m_offsets.push_back(offset);
}

namespace
{
// Milliseconds since 1970 of a library instant, held where the library's
// first and last periods reach its smallest and largest years.
qint64 msecs(sys_seconds at)
{
    const qint64 Far = qint64(1) << 50;
    return std::max(-Far, std::min(Far, qint64(at.time_since_epoch().count()))) * 1000;
}
} // namespace

bool ZoneRules::read(const QByteArray& id)
{
    if (id.isEmpty())
        return false;
    try {
        const date::time_zone* zone = date::locate_zone(id.toStdString());
        // Far before any change, yet in milliseconds within range. The
        // library's first and last periods run to its smallest and largest
        // years, far past the year 3000.
        const sys_seconds earliest{Seconds(-(qint64(1) << 50))};
        static const sys_seconds openEnd{Seconds(utcMSecs(3000) / 1000)};
        sys_seconds at = earliest;
        date::sys_info info = zone->get_info(at);
        m_offsets.push_back(qint64(info.offset.count()) * 1000);
        addAbbreviation(info.abbrev, msecs(info.begin), msecs(info.end), m_offsets.back());
        while (info.end > at && info.end < openEnd) {
            at = info.end;
            info = zone->get_info(at);
            addChange(msecs(at), qint64(info.offset.count()) * 1000);
            addAbbreviation(info.abbrev, msecs(info.begin), msecs(info.end),
                            qint64(info.offset.count()) * 1000);
        }
        const sys_seconds lastListed = std::max(info.begin, earliest);
        m_tableEnd = std::numeric_limits<qint64>::max();
        qint64 shift = 0;
        const std::string rule = withTimesOfDayFromZero(yearlyRule(id), &shift);
        if (rule.empty())
            return true; // the last offset holds on
        std::unique_ptr<Posix::time_zone> yearly;
        try {
            yearly.reset(new Posix::time_zone(rule));
        } catch (const std::exception&) {
            // A rule the library cannot read.
            m_toolkit = QTimeZone(id);
            m_tableEnd = msecs(lastListed);
            return true;
        }
        addYearlyRule(*yearly, msecs(lastListed), shift * 1000);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ZoneRules::readRule(const std::string& text)
{
    qint64 shift = 0;
    const std::string rule = withTimesOfDayFromZero(text, &shift);
    try {
        const Posix::time_zone yearly(rule);
        // The years the program reads.
        static const qint64 from = utcMSecs(1900);
        m_offsets.push_back(qint64(yearly.get_info(sys_seconds{Seconds(from / 1000)}).offset.count()) * 1000);
        addYearlyRule(yearly, from, shift * 1000);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ZoneRules::addYearlyRule(const Posix::time_zone& yearly, qint64 fromMSecs, qint64 shiftMSecs)
{
    static const qint64 repeatFrom = utcMSecs(2500);
    m_tableEnd = repeatFrom + MSecsPer400Years;
    const sys_seconds tableEnd{Seconds(m_tableEnd / 1000)};
    for (sys_seconds at{Seconds(fromMSecs / 1000)}; at < tableEnd;) {
        const date::sys_info year = yearly.get_info(at);
        const qint64 offset = qint64(year.offset.count()) * 1000;
        const qint64 begin = std::max(msecs(year.begin) - shiftMSecs, fromMSecs);
        addAbbreviation(year.abbrev, begin, msecs(year.end) - shiftMSecs, offset);
        addChange(begin, offset);
        if (year.end <= at)
            break;
        at = year.end;
    }
    m_repeats = true;
}

void ZoneRules::addAbbreviation(const std::string& abbreviation, qint64 from, qint64 to, qint64 offset)
{
    addAbbreviationChange(from, abbreviation);
    // Uses that ended before 1970 name nothing: a logger's clock has not
    // gone by them.
    if (to <= 0)
        return;
    // Read in the order of the zone's history: a use at the offset of the
    // abbreviation's latest one so far stretches that.
    const auto latest = std::find_if(
        m_abbreviations.rbegin(), m_abbreviations.rend(),
        [&abbreviation](const AbbreviationUse& use) { return use.abbreviation == abbreviation; });
    if (latest != m_abbreviations.rend() && latest->offset == offset) {
        latest->to = std::max(latest->to, to);
        return;
    }
    m_abbreviations.push_back({abbreviation, from, to, offset});
}

bool ZoneRules::abbreviationOffset(QStringView text, qint64 reading, qint64* offsetMSecs) const
{
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const AbbreviationUse& use : m_abbreviations) {
        if (text != QLatin1String(use.abbreviation.data(), int(use.abbreviation.size())))
            continue;
        // How far the instant the reading stands for at this use's offset
        // lies outside the use.
        const qint64 instant = reading - use.offset;
        const qint64 distance = instant < use.from ? use.from - instant
                                : instant < use.to ? 0
                                                   : instant - use.to + 1;
        if (distance < nearest) {
            nearest = distance;
            *offsetMSecs = use.offset;
        }
    }
    return nearest != std::numeric_limits<qint64>::max();
}

namespace
{
// The database name of the machine's zone, where the system says it: TZ's
// name, or the zone file /etc/localtime links to, or /etc/timezone.
QByteArray zoneNameOfTz(const char* tz)
{
    QByteArray name;
    if (tz) {
        name = QByteArray(tz);
        if (name.startsWith(':'))
            name.remove(0, 1);
    }
    if (!tz || name == "/etc/localtime") {
        const QString target = QFile::symLinkTarget(QStringLiteral("/etc/localtime"));
        const int folder = target.indexOf(QLatin1String("zoneinfo/"));
        name = folder >= 0 ? target.mid(folder + 9).toLatin1() : QByteArray();
        if (name.isEmpty()) {
            QFile file(QStringLiteral("/etc/timezone"));
            if (file.open(QIODevice::ReadOnly))
                name = file.readLine(256).trimmed();
        }
    }
    if (name.startsWith(ZoneFolder))
        name.remove(0, int(sizeof ZoneFolder) - 1);
    return name;
}

// The database's posix/ and right/ folders hold copies of its zones, right/'s
// counting leap seconds: a machine set to one keeps the zone it copies, which
// its list names. False, leaving the name, for any other name.
bool withoutCopyFolder(QByteArray* name)
{
    for (const char* folder : {"posix/", "right/"})
        if (name->startsWith(folder) && name->size() > int(qstrlen(folder))) {
            name->remove(0, int(qstrlen(folder)));
            return true;
        }
    return false;
}
} // namespace

QByteArray ZoneRules::copiedMachineZone()
{
    QByteArray name = zoneNameOfTz(std::getenv("TZ"));
    return withoutCopyFolder(&name) ? name : QByteArray();
}

QByteArray ZoneRules::machineZoneName()
{
    QByteArray name = zoneNameOfTz(std::getenv("TZ"));
    withoutCopyFolder(&name);
    return name;
}

const ZoneRules* ZoneRules::machineZone()
{
    // Asked once per row that names a zone: the machine's zone is looked up
    // again only when TZ changes (as it does when a program sets it).
    thread_local bool asked = false;
    thread_local bool hadTz = false;
    thread_local std::string lastTz;
    thread_local const ZoneRules* last = nullptr;
    const char* tz = std::getenv("TZ");
    if (asked && hadTz == (tz != nullptr) && (!tz || lastTz == tz))
        return last;
    asked = true;
    hadTz = tz != nullptr;
    lastTz = tz ? tz : "";
    QByteArray name = zoneNameOfTz(tz);
    withoutCopyFolder(&name);
    last = find(name);
    if (!last && tz && *tz && !isListed(name))
        last = ofRule(lastTz);
    return last;
}

const ZoneRules* ZoneRules::ofRule(const std::string& rule)
{
    static std::mutex guard;
    // Kept for the whole run, as the rules of named zones are.
    static auto* known = new std::map<std::string, const ZoneRules*>();
    const std::lock_guard<std::mutex> lock(guard);
    auto found = known->find(rule);
    if (found == known->end()) {
        std::unique_ptr<ZoneRules> rules(new ZoneRules);
        found = known->emplace(rule, rules->readRule(rule) ? rules.release() : nullptr).first;
    }
    return found->second;
}

void ZoneRules::addAbbreviationChange(qint64 from, const std::string& abbreviation)
{
    if (!m_abbreviationsInTurn.empty() && m_abbreviationsInTurn.back() == abbreviation)
        return;
    m_abbreviationChanges.push_back(from);
    m_abbreviationsInTurn.push_back(abbreviation);
}

qint64 ZoneRules::inTable(qint64 msecsSinceEpoch) const
{
    if (msecsSinceEpoch < m_tableEnd || !m_repeats)
        return msecsSinceEpoch;
    const qint64 repeatFrom = m_tableEnd - MSecsPer400Years;
    return repeatFrom + (msecsSinceEpoch - repeatFrom) % MSecsPer400Years;
}

bool ZoneRules::goesBy(QStringView text, qint64 msecsSinceEpoch) const
{
    if (msecsSinceEpoch >= m_tableEnd && !m_repeats)
        return false;
    const qint64 at = inTable(msecsSinceEpoch);
    const auto after = std::upper_bound(m_abbreviationChanges.begin(), m_abbreviationChanges.end(), at);
    if (after == m_abbreviationChanges.begin())
        return false;
    const std::string& name = m_abbreviationsInTurn[size_t(after - m_abbreviationChanges.begin()) - 1];
    return text == QLatin1String(name.data(), int(name.size()));
}

bool ZoneRules::changesBetween(qint64 from, qint64 to) const
{
    if (to >= m_tableEnd && !m_repeats)
        return true;
    const qint64 first = inTable(from), last = inTable(to);
    // Across the instant where the table repeats, the span is cut in two.
    if (last - first != to - from)
        return true;
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), first);
    return after != m_changes.end() && *after <= last;
}

qint64 ZoneRules::offsetAt(qint64 msecsSinceEpoch) const
{
    if (msecsSinceEpoch >= m_tableEnd && !m_repeats) {
        const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
        return utc.isValid() ? qint64(m_toolkit.offsetFromUtc(utc)) * 1000 : m_offsets.back();
    }
    msecsSinceEpoch = inTable(msecsSinceEpoch);
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), msecsSinceEpoch);
    return m_offsets[size_t(after - m_changes.begin())];
}
