/*
 * Saves a removal filter as one childless XML element and reads it back. Both thresholds are
 * written whatever the remove type is, so the one not in use survives a save as well.
 */
#include "DataFilterRemoveData.h"

DataFilterRemoveData::DataFilterRemoveData() : DataFilter(DataFilterType::RemoveData) {}

DataFilterRemoveData::DataFilterRemoveData(QDateTime begin, QDateTime end, RemoveType removeType)
    : DataFilter(DataFilterType::RemoveData, begin, end), removeType(removeType)
{
}

DataFilterRemoveData::~DataFilterRemoveData() = default;

QString DataFilterRemoveData::stream()
{
    return "<DataFilterRemoveData" + spanAttributes() + attribute("RemoveType", removeType) +
           attribute("AboveValue", aboveValue) + attribute("BelowValue", belowValue) +
           attribute("FilterOnSymmetric", filterOnSymmetric) + "/>\n";
}

bool DataFilterRemoveData::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("DataFilterRemoveData")) {
        readSpan(attributes);
        // Attributes that are absent leave the members at their present values, which are the
        // header's defaults in a newly made filter.
        readPresent(attributes, "RemoveType", &removeType);
        readPresent(attributes, "AboveValue", &aboveValue);
        readPresent(attributes, "BelowValue", &belowValue);
        readPresent(attributes, "FilterOnSymmetric", &filterOnSymmetric);
    } else if (name == QLatin1String("BadDataRemove")) {
        // Only the span is read here, so a default-constructed filter keeps removeType All.
        readSpan(attributes);
    }
    return true;
}
