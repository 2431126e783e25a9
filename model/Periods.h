#pragma once

#include "Period.h"
#include "Xml.h"

#include <QDateTime>
#include <QList>

// A sensor's analysis periods with the index of the current one. Owns its
// periods. Copy assignment copies the pointers (see Settings): a copy that is
// to live on its own gets a fresh Periods assigned before use.
class Periods : public Xml
{
public:
    Periods();
    Periods(const Periods& other) = default;
    Periods& operator=(const Periods& other) = default;
    ~Periods() override;

    void init();
    void setNumPositions(int n);
    // The clock of the record's rows: periods made from now on take their
    // days from it.
    void setClock(const TimeLineClock& clock) { m_clock = clock; }
    const TimeLineClock& clock() const { return m_clock; }
    Period* add(QDateTime begin, QDateTime end);
    bool exists(QDateTime begin, QDateTime end) const;
    Period* period(QDateTime begin, QDateTime end) const;
    void remove(int index);
    Period* period(int index) const;
    Period* current() const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int currentIndex = 0;
    int numPositions = 0;

    QList<Period*> periods;

private:
    TimeLineClock m_clock;
};
