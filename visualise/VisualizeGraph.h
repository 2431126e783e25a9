#pragma once

#include "VisualizeGraphCurve.h"

#include <QList>

// One user-defined graph of the Visualise module: its name and curves. The
// graph's display attributes and data filters are kept as read and written
// back unchanged.
class VisualizeGraph : public Xml
{
public:
    explicit VisualizeGraph(const QString& name = QString());

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // The curve at that list index, or null when there is none.
    VisualizeGraphCurve* curveWithIndex(int index);

    QString name;
    QList<VisualizeGraphCurve> curves;
    QXmlStreamAttributes otherAttributes;
    // The graph's data filters, kept as read.
    QList<QXmlStreamAttributes> dataFilters;
};
