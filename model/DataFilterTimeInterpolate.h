#pragma once

#include "DataFilter.h"

#include <QList>

// Replaces values of the chosen positions within the span by values
// interpolated across time: all of them, or those at or above / at or below a
// threshold.
class DataFilterTimeInterpolate : public DataFilter
{
public:
    enum RemoveType { All = 0, AboveOrEqual = 1, BelowOrEqual = 2 };

    DataFilterTimeInterpolate();
    DataFilterTimeInterpolate(QDateTime begin, QDateTime end,
                              DataFilterTimeInterpolate::RemoveType removeType);
    ~DataFilterTimeInterpolate() override;

    void setPositionIndices(QList<int> indices) { positionIndices = indices; }

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int removeType = All;
    double aboveValue = 0.0; // internal units
    double belowValue = 0.0; // internal units
    QList<int> positionIndices;
};
