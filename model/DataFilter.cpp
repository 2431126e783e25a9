#include "DataFilter.h"

DataFilter::DataFilter(int type, QDateTime begin, QDateTime end)
    : type(type), beginDateTime(begin), endDateTime(end)
{
}

DataFilter::~DataFilter() = default;

QString DataFilter::spanAttributes() const
{
    return attribute("BeginDateTime", beginDateTime) + passAttribute("BeginDateTime", beginDateTime) +
           attribute("EndDateTime", endDateTime) + passAttribute("EndDateTime", endDateTime);
}

void DataFilter::readSpan(const QXmlStreamAttributes& attributes)
{
    beginDateTime = readDateTime(attributes, "BeginDateTime");
    endDateTime = readDateTime(attributes, "EndDateTime");
}

QString DataFilter::positionIndexLines(const QList<int>& indices)
{
    QString text;
    for (int index : indices)
        text += "  <PositionIndex" + attribute("Index", index) + "/>\n";
    return text;
}
