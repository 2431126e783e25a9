#include "VisualizeGraphCurve.h"

#include "FolderPlaceholders.h"

QString VisualizeGraphCurve::stream()
{
    QString text = "<VisualizeGraphCurve" + attribute("Path", FolderPlaceholders::toStored(path.join("@")));
    for (const QXmlStreamAttribute& a : otherAttributes)
        text += attribute(a.name().toString(), a.value().toString());
    return text + ">\n</VisualizeGraphCurve>\n";
}

bool VisualizeGraphCurve::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name != "VisualizeGraphCurve")
        return true;
    path = FolderPlaceholders::fromStored(xmlStringToString(attributes.value("Path").toString())).split("@");
    otherAttributes.clear();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() != QLatin1String("Path"))
            otherAttributes.append(a);
    return true;
}
