/*
 * Writes a position interpolation filter as one childless XML element, with the span and the
 * single position index as attributes, and restores it from such an element.
 */
#include "DataFilterPositionInterpolate.h"

DataFilterPositionInterpolate::DataFilterPositionInterpolate()
    : DataFilter(DataFilterType::PositionInterpolate)
{
}

DataFilterPositionInterpolate::DataFilterPositionInterpolate(QDateTime begin, QDateTime end)
    : DataFilter(DataFilterType::PositionInterpolate, begin, end)
{
}

DataFilterPositionInterpolate::~DataFilterPositionInterpolate() = default;

QString DataFilterPositionInterpolate::stream()
{
    return "<DataFilterPositionInterpolate" + spanAttributes() + attribute("PositionIndex", positionIndex) +
           "/>\n";
}

bool DataFilterPositionInterpolate::parseElement(QString name, QXmlStreamAttributes attributes)
{
    // Both names fill the same members, but stream writes only the first, so a filter read as
    // BadDataInterpolate is saved under the other name.
    if (name == QLatin1String("DataFilterPositionInterpolate") ||
        name == QLatin1String("BadDataInterpolate")) {
        readSpan(attributes);
        positionIndex = readInt(attributes, "PositionIndex");
    }
    return true;
}
