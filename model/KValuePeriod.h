#pragma once

#include "KValue.h"
#include "Xml.h"

#include <QDate>
#include <QVector>

// The K-values of all positions for one day of a moving window: the window's
// first and last day and one KValue per position. Owns its KValue objects.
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
    void setNumPositions(int n);
    KValue* kValue(int position) const;
    bool isOnlyAutomatic() const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int windowSize = 0;
    QDate beginDate;
    QDate endDate;
    int kValueParseIndex = 0;
    QVector<KValue*> kValues;
};
