#include "Period.h"

#include "Days.h"

#include <QLocale>

#include <algorithm>

namespace
{
// Day entries of one window list, times positions, that a period may hold.
// Real data files span a few years; only a damaged file asks for more, and
// building an entry for each of its days would exhaust memory.
const qint64 MaxKValuesPerList = 50000;
// Day entries of all periods of the program together. A real project holds a
// few hundred thousand (sensors times days times window sizes used); a
// damaged project file naming thousands of long periods or window sizes would
// otherwise need gigabytes. Lists built once it is spent are cut short, and
// their days beyond get no K-values.
const qint64 MaxDayEntries = 1000000;
qint64 s_dayEntries = 0;
} // namespace

Period::Period()
{
    init();
}

Period::Period(QDateTime begin, QDateTime end) : beginDateTime(begin), endDateTime(end)
{
    init();
}

Period::~Period()
{
    qDeleteAll(kValues);
    s_dayEntries -= m_dayEntries;
}

void Period::init()
{
    qDeleteAll(kValues);
    kValues.clear();
    kValuesBasedOn = KValuesBasis::EntirePeriod;
    kValuesWindowSize = 1;
    kValuePeriods.clear();
    m_keptEntries.clear();
    s_dayEntries -= m_dayEntries;
    m_dayEntries = 0;
    numPositions = 2;
    kValueParseIndex = 0;
}

void Period::setNumPositions(int n)
{
    numPositions = n;
    qDeleteAll(kValues);
    kValues.clear();
    for (int i = 0; i < n; ++i)
        kValues.append(new KValue);
    for (auto it = kValuePeriods.begin(); it != kValuePeriods.end(); ++it)
        for (KValuePeriod& entry : it.value())
            entry.setNumPositions(n);
}

KValue* Period::kValue(int position) const
{
    return position >= 0 && position < kValues.size() ? kValues.at(position) : nullptr;
}

void Period::setKValuesWindowSize(int w)
{
    kValuesWindowSize = w;
    if (kValuePeriods.contains(w))
        return;
    QList<KValuePeriod>& list = kValuePeriods[w];
    qint64 dates = 1;
    const QVector<QDate>& days = kValueDays(&dates);
    dates = qMin(dates, MaxKValuesPerList / qMax(1, numPositions) + 1);
    dates = qMin(dates, qMax<qint64>(1, MaxDayEntries - s_dayEntries));
    const QVector<QDate> ends = days.mid(0, int(qBound<qint64>(0, dates, days.size())));
    s_dayEntries += ends.size();
    m_dayEntries += ends.size();
    list.reserve(ends.size());
    for (int i = 0; i < ends.size(); ++i) {
        list.append(KValuePeriod(w, ends.at(qMax(0, i - qMax(1, w) + 1)), ends.at(i)));
        // The entry gets its K-values once it is in the list.
        list.last().setNumPositions(numPositions);
    }
}

const QVector<QDate>& Period::kValueDays(qint64* dates)
{
    // From the day that holds the begin to the one that holds the end: where
    // the clock goes back across midnight, a row that shows the day before
    // again is on the new day. Only the days the clock shows are listed (a
    // zone crossing the date line skips a date), so a window of w days holds
    // w of them.
    Days days(clock);
    const QDate first = beginDateTime.isValid() ? days.holding(beginDateTime.toMSecsSinceEpoch()) : QDate();
    const QDate last = endDateTime.isValid() ? days.holding(endDateTime.toMSecsSinceEpoch()) : QDate();
    *dates = first.isValid() && last.isValid() ? first.daysTo(last) + 1 : 1;
    // Built once for every window size: asking the clock for the start of
    // each date of a long span takes a while.
    const qint64 needed = qMin(*dates, MaxKValuesPerList + 1);
    if (clock == m_daysClock && first == m_daysFirst && last == m_daysLast &&
        (m_daysComplete || m_days.size() >= needed))
        return m_days;
    m_daysClock = clock;
    m_daysFirst = first;
    m_daysLast = last;
    m_days.clear();
    m_daysComplete = true;
    if (!first.isValid() || !last.isValid()) {
        m_days.append(first);
        return m_days;
    }
    QDate day = first;
    for (; day <= last && m_days.size() < needed; day = days.after(day))
        m_days.append(day);
    m_daysComplete = day > last;
    return m_days;
}

KValuePeriod* Period::kValuePeriod(QDate day)
{
    auto it = kValuePeriods.find(kValuesWindowSize);
    return it == kValuePeriods.end() ? nullptr : entryEnding(&it.value(), day);
}

KValuePeriod* Period::entryEnding(QList<KValuePeriod>* list, QDate day)
{
    if (!day.isValid())
        return nullptr;
    // Entries follow each other day by day, in calendar order.
    const auto found =
        std::lower_bound(list->begin(), list->end(), day,
                         [](const KValuePeriod& entry, const QDate& d) { return entry.endDate < d; });
    return found != list->end() && found->endDate == day ? &*found : nullptr;
}

void Period::keep(KValuePeriod entry, QIODevice* stored)
{
    if (!stored)
        return;
    entry.setNumPositions(numPositions);
    entry.parse(stored);
    m_keptEntries.append(entry);
}

QStringList Period::kValuePeriodStrings() const
{
    QStringList labels;
    const auto it = kValuePeriods.constFind(kValuesWindowSize);
    if (it == kValuePeriods.constEnd())
        return labels;
    const QLocale locale = QLocale::system();
    for (const KValuePeriod& entry : it.value()) {
        const QString end = locale.toString(entry.endDate, QLocale::ShortFormat);
        labels.append(end + " (" + locale.toString(entry.beginDate, QLocale::ShortFormat) + " - " + end +
                      ")");
    }
    return labels;
}

QString Period::stream()
{
    const RecordClock onClock(clock);
    QString text = "<Period" + dateTimeAttributes("BeginDateTime", beginDateTime) +
                   dateTimeAttributes("EndDateTime", endDateTime) +
                   attribute("KValuesBasedOn", kValuesBasedOn) +
                   attribute("KValuesWindowSize", kValuesWindowSize) + ">\n";
    for (KValue* kValue : kValues)
        text += kValue->streamIndented("  ");
    // Before the listed days' entries, so that on a clock that lists the
    // kept day again, what was set for it since wins.
    for (KValuePeriod& entry : m_keptEntries)
        text += entry.streamIndented("  ");
    for (auto it = kValuePeriods.begin(); it != kValuePeriods.end(); ++it)
        for (KValuePeriod& entry : it.value())
            if (!entry.isOnlyAutomatic())
                text += entry.streamIndented("  ");
    return text + "</Period>\n";
}

bool Period::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("Period")) {
        m_keptEntries.clear();
        beginDateTime = readDateTime(attributes, "BeginDateTime");
        endDateTime = readDateTime(attributes, "EndDateTime");
        kValuesBasedOn = readInt(attributes, "KValuesBasedOn");
        int windowSize = kValuesWindowSize;
        readPresent(attributes, "KValuesWindowSize", &windowSize);
        setKValuesWindowSize(windowSize);
        kValueParseIndex = 0;
    } else if (name == QLatin1String("KValuePeriod")) {
        const int remembered = kValuesWindowSize;
        const QDate begin = readDate(attributes, "BeginDate");
        const QDate end = readDate(attributes, "EndDate");
        const int windowSize = readInt(attributes, "WindowSize");
        setKValuesWindowSize(windowSize);
        // One entry per day: the sub-tree is consumed by the one that matches.
        // A window was once counted in calendar dates, so the day after a
        // skipped date may be stored with a begin that counts that date.
        QList<KValuePeriod>& list = kValuePeriods[kValuesWindowSize];
        KValuePeriod* entry = entryEnding(&list, end);
        const QDate counted =
            entry ? qMax(list.first().beginDate, end.addDays(1 - qMax(1, kValuesWindowSize))) : QDate();
        if (entry && (entry->beginDate == begin || counted == begin))
            entry->parse(extract(name));
        else // an entry of a date the clock never shows, say
            keep(KValuePeriod(windowSize, begin, end), extract(name));
        kValuesWindowSize = remembered;
    } else if (name == QLatin1String("KValue")) {
        if (!elementStack.contains(QLatin1String("KValuePeriod")) &&
            !elementStack.contains(QLatin1String("SingleDay"))) {
            if (KValue* kValue = this->kValue(kValueParseIndex))
                kValue->parse(extract(name));
            ++kValueParseIndex;
        }
    } else if (name == QLatin1String("SingleDay")) {
        const QDate day = readDate(attributes, "Date");
        auto it = kValuePeriods.find(1);
        if (it == kValuePeriods.end() || it.value().isEmpty())
            return true;
        const QList<KValuePeriod>& list = it.value();
        if (KValuePeriod* entry = entryEnding(&it.value(), day))
            entry->parse(extract(name));
        // The legacy block is offered to every period: kept only by the
        // period whose days surround the date.
        else if (list.first().endDate < day && day < list.last().endDate)
            keep(KValuePeriod(1, day, day), extract(name));
    }
    return true;
}
