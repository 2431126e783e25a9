#pragma once

#include "KValue.h"
#include "Xml.h"

#include <QDate>
#include <QVector>

// The K-values of all positions for one day of a moving window: the window's
// first and last day and one KValue per position. Owns its KValue objects.
// A period keeps one entry per day and window size, most of which are never
// looked at, so an entry makes its K-values only when one is first asked for.
class KValuePeriod : public Xml
{
public:
    KValuePeriod();
    KValuePeriod(int windowSize, QDate beginDate, QDate endDate);
    // Copies clone the K-values, so no KValue ever has two owners.
    KValuePeriod(const KValuePeriod& other);
    KValuePeriod& operator=(const KValuePeriod& other);
    ~KValuePeriod() override;

    void init();
    // Drops the K-values; the entry has n default ones from now on.
    void setNumPositions(int n);
    int numPositions() const { return m_numPositions; }
    // The position's K-value (made with those of every position at the first
    // call); null for a position the entry does not have.
    KValue* kValue(int position) const;
    bool isOnlyAutomatic() const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int windowSize = 0;
    QDate beginDate;
    QDate endDate;
    int kValueParseIndex = 0;
    // The K-values made so far: none, or one per position.
    mutable QVector<KValue*> kValues;

private:
    int m_numPositions = 0;
};
