/*
 * Keeps the list of periods unique by begin and end, creates each one with the settings its owner
 * holds, and reads and writes the list as XML. Lookups return null when nothing matches, and an
 * out-of-range current index gives no current period. While reading, a Period element goes through
 * add, so the clock and the number of positions must be set beforehand.
 */
#include "Periods.h"

#include <QBuffer>

Periods::Periods()
{
    init();
}

Periods::~Periods()
{
    qDeleteAll(periods);
}

void Periods::init()
{
    qDeleteAll(periods);
    periods.clear();
    currentIndex = 0;
    numPositions = 0;
}

void Periods::setNumPositions(int n)
{
    numPositions = qMax(0, n);
}

Period* Periods::add(QDateTime begin, QDateTime end)
{
    if (!exists(begin, end)) {
        Period* created = new Period(begin, end);
        // The clock goes in before the K-value calls below, because the K-value days are the
        // clock's days.
        created->clock = m_clock;
        periods.append(created);
        created->setNumPositions(numPositions);
        created->setKValuesWindowSize(1);
    }
    return period(begin, end);
}

bool Periods::exists(QDateTime begin, QDateTime end) const
{
    return period(begin, end) != nullptr;
}

Period* Periods::period(QDateTime begin, QDateTime end) const
{
    for (Period* p : periods)
        if (p->beginDateTime == begin && p->endDateTime == end)
            return p;
    return nullptr;
}

void Periods::remove(int index)
{
    if (index < 0 || index >= periods.size())
        return;
    delete periods.takeAt(index);
    // With index 2 current, removing 0 makes it 1, so the same period stays current. Removing the
    // last remaining period leaves -1, for which current() returns null.
    if (currentIndex > index)
        --currentIndex;
    if (currentIndex >= periods.size())
        currentIndex = periods.size() - 1;
}

Period* Periods::period(int index) const
{
    return index >= 0 && index < periods.size() ? periods.at(index) : nullptr;
}

Period* Periods::current() const
{
    return period(currentIndex);
}

QString Periods::stream()
{
    QString text = "<Periods" + attribute("CurrentIndex", currentIndex) + ">\n";
    for (Period* p : periods)
        text += p->streamIndented("  ");
    return text + "</Periods>\n";
}

bool Periods::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("Periods")) {
        currentIndex = readInt(attributes, "CurrentIndex");
    } else if (name == QLatin1String("Period")) {
        // Two equal dates do not always mean one element per span: an
        // existing period with the same span is refilled.
        Period* p = add(readDateTime(attributes, "BeginDateTime"), readDateTime(attributes, "EndDateTime"));
        p->setNumPositions(numPositions);
        p->parse(extract(name));
    } else if (name == QLatin1String("SingleDays")) {
        QIODevice* device = extract(name);
        if (!device)
            return true; // nothing readable to apply
        // The element is read once into bytes so that each period can parse it from the start. It
        // reaches the periods already in the list, with window size 1 in force while they parse.
        const QByteArray text = device->readAll();
        for (Period* p : periods) {
            const int remembered = p->kValuesWindowSize;
            p->setKValuesWindowSize(1);
            QBuffer buffer;
            buffer.setData(text);
            buffer.open(QIODevice::ReadOnly);
            p->parse(&buffer);
            p->setKValuesWindowSize(remembered);
        }
    }
    return true;
}
