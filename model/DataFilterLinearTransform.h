#pragma once

#include "DataFilter.h"

#include <QList>

// Replaces each value of the chosen positions within the span by
// value * multiplier + offset.
class DataFilterLinearTransform : public DataFilter
{
public:
    DataFilterLinearTransform();
    DataFilterLinearTransform(QDateTime begin, QDateTime end);
    ~DataFilterLinearTransform() override;

    void setPositionIndices(QList<int> indices) { positionIndices = indices; }

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    QList<int> positionIndices;
    double multiplier = 1.0;
    double offset = 0.0; // internal units
};
