/*
 * Holds the K-values of one window entry and creates them on demand. setNumPositions fixes how
 * many there are, and the first valid kValue call then allocates them all, so the list is either
 * empty or full. Copying, streaming and parsing work with both states.
 */
#include "KValuePeriod.h"

KValuePeriod::KValuePeriod()
{
    init();
}

KValuePeriod::KValuePeriod(int windowSize, QDate beginDate, QDate endDate)
    : windowSize(windowSize), beginDate(beginDate), endDate(endDate)
{
    init();
}

KValuePeriod::KValuePeriod(const KValuePeriod& other)
    : Xml(other), windowSize(other.windowSize), beginDate(other.beginDate), endDate(other.endDate),
      kValueParseIndex(other.kValueParseIndex), m_numPositions(other.m_numPositions)
{
    // A source without K-values yet gives a copy without them, which still makes its own on
    // demand.
    for (const KValue* kValue : other.kValues)
        kValues.append(new KValue(*kValue));
}

KValuePeriod& KValuePeriod::operator=(const KValuePeriod& other)
{
    // Without this test, self-assignment would delete the very K-values about to be cloned.
    if (this != &other) {
        Xml::operator=(other);
        init();
        windowSize = other.windowSize;
        beginDate = other.beginDate;
        endDate = other.endDate;
        kValueParseIndex = other.kValueParseIndex;
        // Has to follow init, which sets the count to 0.
        m_numPositions = other.m_numPositions;
        for (const KValue* kValue : other.kValues)
            kValues.append(new KValue(*kValue));
    }
    return *this;
}

KValuePeriod::~KValuePeriod()
{
    qDeleteAll(kValues);
}

void KValuePeriod::init()
{
    qDeleteAll(kValues);
    kValues.clear();
    m_numPositions = 0;
}

void KValuePeriod::setNumPositions(int n)
{
    // Frees the old K-values even when n is unchanged, so pointers obtained from kValue become
    // invalid.
    init();
    m_numPositions = qMax(0, n);
}

KValue* KValuePeriod::kValue(int position) const
{
    if (position < 0 || position >= m_numPositions)
        return nullptr;
    // The list is mutable so that this const getter can fill it.
    if (kValues.isEmpty()) {
        kValues.reserve(m_numPositions);
        for (int i = 0; i < m_numPositions; ++i)
            kValues.append(new KValue);
    }
    return kValues.at(position);
}

bool KValuePeriod::isOnlyAutomatic() const
{
    // An entry whose K-values were never made counts as automatic, and asking does not create
    // them. Period::stream uses this to skip such entries.
    for (const KValue* kValue : kValues)
        if (kValue->type != KValueType::Automatic)
            return false;
    return true;
}

QString KValuePeriod::stream()
{
    QString text = "<KValuePeriod" + attribute("WindowSize", windowSize) + attribute("BeginDate", beginDate) +
                   attribute("EndDate", endDate) + ">\n";
    // Goes through kValue, so streaming an untouched entry allocates its K-values and writes the
    // defaults.
    for (int i = 0; i < m_numPositions; ++i)
        text += kValue(i)->streamIndented("  ");
    return text + "</KValuePeriod>\n";
}

bool KValuePeriod::parseElement(QString name, QXmlStreamAttributes)
{
    if (name == QLatin1String("KValuePeriod") || name == QLatin1String("SingleDay")) {
        // Restarts the count, so the first KValue child goes to position 0, the next to position
        // 1.
        kValueParseIndex = 0;
    } else if (name == QLatin1String("KValue")) {
        // Surplus KValue children belong to no position and are passed over.
        if (KValue* kValue = this->kValue(kValueParseIndex))
            kValue->parse(extract(name));
        ++kValueParseIndex;
    }
    return true;
}
