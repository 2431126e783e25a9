#pragma once

#include "Xml.h"

#include <QStringList>

// One curve of a Visualise graph: which series it draws (a selection path) and
// how. The drawing attributes are kept as read and written back unchanged.
class VisualizeGraphCurve : public Xml
{
public:
    VisualizeGraphCurve() = default;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // The curve's data as a selection path, item 0 the data file's full path.
    QStringList path;
    // Every other attribute of the element, in the order read.
    QXmlStreamAttributes otherAttributes;
    // Where "Path" stood among the attributes read.
    int pathIndex = 0;
};
