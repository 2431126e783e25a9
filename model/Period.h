#pragma once

#include "KValue.h"
#include "KValuePeriod.h"
#include "TimeLineClock.h"
#include "Xml.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>

// Where the K-values in use come from.
namespace KValuesBasis
{
enum Value { EntirePeriod = 0, MovingWindow = 1 };
}

// One analysis period of a sensor: its span, the entire-period K-values (one
// per position) and, per moving-window size used so far, one KValuePeriod per
// day of the period that the clock shows.
class Period : public Xml
{
public:
    Period();
    Period(QDateTime begin, QDateTime end);
    Period(const Period&) = delete;
    Period& operator=(const Period&) = delete;
    ~Period() override;

    void init();
    void setNumPositions(int n);
    KValue* kValue(int position) const;
    void setKValuesWindowSize(int w);
    KValuePeriod* kValuePeriod(QDate day);
    QStringList kValuePeriodStrings() const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    QDateTime beginDateTime;
    QDateTime endDateTime;
    // The clock of the record the period is of, whose days the K-value
    // days are (not stored: the record's reader gives it).
    TimeLineClock clock;
    int kValuesBasedOn = KValuesBasis::EntirePeriod;
    int numPositions = 2;
    int kValuesWindowSize = 1;
    QMap<int, QList<KValuePeriod>> kValuePeriods;
    int kValueParseIndex = 0;
    QVector<KValue*> kValues;

private:
    // The first entry of the list that ends on `day`; null when none does.
    static KValuePeriod* entryEnding(QList<KValuePeriod>* list, QDate day);

    // A stored entry that no listed day takes (a date the clock never
    // shows), read from `stored`: it applies to no row and is written back
    // as it was stored, so the project keeps it for a clock that shows it.
    void keep(KValuePeriod entry, QIODevice* stored);
    QList<KValuePeriod> m_keptEntries;

    // Day entries this period's lists hold, counted against the program's bound.
    qint64 m_dayEntries = 0;
    // The days the clock shows from the begin's day to the end's, up to a
    // bound, and the dates of their span (`dates`: how many dates it has).
    const QVector<QDate>& kValueDays(qint64* dates);
    QVector<QDate> m_days;
    TimeLineClock m_daysClock;
    QDate m_daysFirst, m_daysLast;
    bool m_daysComplete = false;
};
