#include "VisualizeGraphCurve.h"

#include "FolderPlaceholders.h"

QString VisualizeGraphCurve::stream()
{
    // The path goes back where it was read, so a graph saved unchanged is
    // written back as it was.
    QString text = "<VisualizeGraphCurve";
    const int pathAt = qBound(0, pathIndex, otherAttributes.size());
    for (int i = 0; i <= otherAttributes.size(); ++i) {
        if (i == pathAt)
            text += attribute("Path", FolderPlaceholders::toStored(path.join("@")));
        if (i < otherAttributes.size())
            text += attribute(otherAttributes.at(i).name().toString(), otherAttributes.at(i).value().toString());
    }
    return text + ">\n</VisualizeGraphCurve>\n";
}

bool VisualizeGraphCurve::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name != "VisualizeGraphCurve")
        return true;
    path = FolderPlaceholders::fromStored(xmlStringToString(attributes.value("Path").toString())).split("@");
    otherAttributes.clear();
    pathIndex = 0;
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() != QLatin1String("Path"))
            otherAttributes.append(a);
        else
            pathIndex = otherAttributes.size();
    }
    return true;
}
