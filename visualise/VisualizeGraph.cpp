#include "VisualizeGraph.h"

#include <QIODevice>

VisualizeGraph::VisualizeGraph(const QString& name) : name(name) {}

QString VisualizeGraph::stream()
{
    QString text = "<VisualizeGraph" + attribute("Name", name);
    for (const QXmlStreamAttribute& a : otherAttributes)
        text += attribute(a.name().toString(), a.value().toString());
    text += ">\n  <VisualizeGraphCurves>\n";
    for (VisualizeGraphCurve& curve : curves)
        text += curve.streamIndented("    ");
    text += "  </VisualizeGraphCurves>\n  <VisualizeDataFilters>\n";
    for (const QXmlStreamAttributes& filter : dataFilters) {
        text += "    <VisualizeDataFilter";
        for (const QXmlStreamAttribute& a : filter)
            text += attribute(a.name().toString(), a.value().toString());
        text += "/>\n";
    }
    return text + "  </VisualizeDataFilters>\n</VisualizeGraph>\n";
}

bool VisualizeGraph::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == "VisualizeGraph") {
        otherAttributes.clear();
        for (const QXmlStreamAttribute& a : attributes)
            if (a.name() != QLatin1String("Name"))
                otherAttributes.append(a);
    } else if (name == "VisualizeDataFilter") {
        dataFilters.append(attributes);
    } else if (name == "VisualizeGraphCurve") {
        VisualizeGraphCurve curve;
        QIODevice* device = extract(name);
        if (!device || !curve.parse(device))
            return false;
        if (!curve.path.isEmpty() && !curve.path.first().isEmpty())
            curves.append(curve);
    }
    return true;
}

VisualizeGraphCurve* VisualizeGraph::curveWithIndex(int index)
{
    return index >= 0 && index < curves.size() ? &curves[index] : nullptr;
}
