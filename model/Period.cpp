#include "Period.h"

#include "Days.h"

#include <QLocale>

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
    // From the day that holds the begin to the one that holds the end: where
    // the clock goes back across midnight, a row that shows the day before
    // again is on the new day.
    Days recordDays(clock);
    const QDate first =
        beginDateTime.isValid() ? recordDays.holding(beginDateTime.toMSecsSinceEpoch()) : QDate();
    const QDate last = endDateTime.isValid() ? recordDays.holding(endDateTime.toMSecsSinceEpoch()) : QDate();
    qint64 days = first.isValid() && last.isValid() ? first.daysTo(last) : 0;
    days = qMin(days, MaxKValuesPerList / qMax(1, numPositions));
    days = qMin(days, qMax<qint64>(0, MaxDayEntries - s_dayEntries - 1));
    const qint64 entries = qMax<qint64>(0, days + 1);
    s_dayEntries += entries;
    m_dayEntries += entries;
    list.reserve(int(entries));
    QDate b = first;
    QDate e = first;
    for (qint64 i = 1; i <= days + 1; ++i) {
        list.append(KValuePeriod(w, b, e));
        // The entry gets its K-values once it is in the list.
        list.last().setNumPositions(numPositions);
        if (i >= w)
            b = b.addDays(1);
        e = e.addDays(1);
    }
}

KValuePeriod* Period::kValuePeriod(QDate day)
{
    auto it = kValuePeriods.find(kValuesWindowSize);
    return it == kValuePeriods.end() ? nullptr : entryEnding(&it.value(), day);
}

KValuePeriod* Period::entryEnding(QList<KValuePeriod>* list, QDate day)
{
    if (list->isEmpty() || !day.isValid())
        return nullptr;
    // Entries follow each other day by day: the day's entry is found at once.
    const qint64 index = list->first().endDate.daysTo(day);
    if (index >= 0 && index < list->size() && (*list)[int(index)].endDate == day)
        return &(*list)[int(index)];
    for (KValuePeriod& entry : *list)
        if (entry.endDate == day)
            return &entry;
    return nullptr;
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
    QString text = "<Period" + attribute("BeginDateTime", beginDateTime) +
                   passAttribute("BeginDateTime", beginDateTime) + attribute("EndDateTime", endDateTime) +
                   passAttribute("EndDateTime", endDateTime) + attribute("KValuesBasedOn", kValuesBasedOn) +
                   attribute("KValuesWindowSize", kValuesWindowSize) + ">\n";
    for (KValue* kValue : kValues)
        text += kValue->streamIndented("  ");
    for (auto it = kValuePeriods.begin(); it != kValuePeriods.end(); ++it)
        for (KValuePeriod& entry : it.value())
            if (!entry.isOnlyAutomatic())
                text += entry.streamIndented("  ");
    return text + "</Period>\n";
}

bool Period::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("Period")) {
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
        setKValuesWindowSize(readInt(attributes, "WindowSize"));
        // One entry per day: the sub-tree is consumed by the one that matches.
        KValuePeriod* entry = entryEnding(&kValuePeriods[kValuesWindowSize], end);
        if (entry && entry->beginDate == begin)
            entry->parse(extract(name));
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
        if (it != kValuePeriods.end())
            if (KValuePeriod* entry = entryEnding(&it.value(), day))
                entry->parse(extract(name));
    }
    return true;
}
