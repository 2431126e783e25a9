/*
 * Converts a linear transform filter to XML and back: span, multiplier and offset are attributes
 * of the outer element, and each chosen position is a child element. parseElement handles one
 * element per call, so a filter is complete only after its children have been passed in too.
 */
#include "DataFilterLinearTransform.h"

DataFilterLinearTransform::DataFilterLinearTransform() : DataFilter(DataFilterType::LinearTransform) {}

DataFilterLinearTransform::DataFilterLinearTransform(QDateTime begin, QDateTime end)
    : DataFilter(DataFilterType::LinearTransform, begin, end)
{
}

DataFilterLinearTransform::~DataFilterLinearTransform() = default;

QString DataFilterLinearTransform::stream()
{
    return "<DataFilterLinearTransform" + spanAttributes() + attribute("Multiplier", multiplier) +
           attribute("Offset", offset) + ">\n" + positionIndexLines(positionIndices) +
           "</DataFilterLinearTransform>\n";
}

bool DataFilterLinearTransform::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("DataFilterLinearTransform")) {
        readSpan(attributes);
        // A missing multiplier keeps the identity factor: reading it as 0 would
        // silently zero every value of the span.
        multiplier = 1.0;
        readPresent(attributes, "Multiplier", &multiplier);
        // Needs no preset like the multiplier's, since 0 is the neutral offset.
        offset = readDouble(attributes, "Offset");
    } else if (name == QLatin1String("PositionIndex")) {
        // Adds to the indices already held; the outer element does not clear them.
        positionIndices.append(readInt(attributes, "Index"));
    }
    return true;
}
