#pragma once

#include "DataFilter.h"

// Replaces the values of one position within the span by values interpolated
// from its neighbouring positions.
class DataFilterPositionInterpolate : public DataFilter
{
public:
    DataFilterPositionInterpolate();
    DataFilterPositionInterpolate(QDateTime begin, QDateTime end);
    ~DataFilterPositionInterpolate() override;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int positionIndex = 0;
};
