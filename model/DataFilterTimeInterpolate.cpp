/*
 * Turns a time interpolation filter into XML and back. Span, remove type and both thresholds are
 * attributes of the outer element, while the chosen positions follow as PositionIndex children
 * that parseElement collects one call at a time.
 */
#include "DataFilterTimeInterpolate.h"

DataFilterTimeInterpolate::DataFilterTimeInterpolate() : DataFilter(DataFilterType::TimeInterpolate) {}

DataFilterTimeInterpolate::DataFilterTimeInterpolate(QDateTime begin, QDateTime end, RemoveType removeType)
    : DataFilter(DataFilterType::TimeInterpolate, begin, end), removeType(removeType)
{
}

DataFilterTimeInterpolate::~DataFilterTimeInterpolate() = default;

QString DataFilterTimeInterpolate::stream()
{
    return "<DataFilterTimeInterpolate" + spanAttributes() + attribute("RemoveType", removeType) +
           attribute("AboveValue", aboveValue) + attribute("BelowValue", belowValue) + ">\n" +
           positionIndexLines(positionIndices) + "</DataFilterTimeInterpolate>\n";
}

bool DataFilterTimeInterpolate::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("DataFilterTimeInterpolate")) {
        readSpan(attributes);
        readPresent(attributes, "RemoveType", &removeType);
        readPresent(attributes, "AboveValue", &aboveValue);
        readPresent(attributes, "BelowValue", &belowValue);
    } else if (name == QLatin1String("BadDataInterpolate")) {
        // Takes the span alone: remove type and thresholds stay as they were, so a
        // default-constructed filter interpolates all values.
        readSpan(attributes);
    } else if (name == QLatin1String("PositionIndex")) {
        // Appended in the order read, without a check for duplicates.
        positionIndices.append(readInt(attributes, "Index"));
    }
    return true;
}
