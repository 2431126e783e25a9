#pragma once

#include "DataFilter.h"

// Removes the measurements of the span from the current period's series: all
// of them, or those at or above / at or below a threshold.
class DataFilterRemoveData : public DataFilter
{
public:
    enum RemoveType { All = 0, AboveOrEqual = 1, BelowOrEqual = 2 };

    DataFilterRemoveData();
    DataFilterRemoveData(QDateTime begin, QDateTime end, DataFilterRemoveData::RemoveType removeType);
    ~DataFilterRemoveData() override;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int removeType = All;
    double aboveValue = 0.0; // internal units
    double belowValue = 0.0; // internal units
    // With two signal sets: whether the thresholds are tested on the
    // symmetric (downstream) values or on the asymmetric (upstream) ones.
    bool filterOnSymmetric = true;
};
