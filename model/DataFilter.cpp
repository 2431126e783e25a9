/*
 * Stores the span and the position list as project text and reads the span back under the same two
 * attribute names, which must stay paired.
 */
#include "DataFilter.h"

DataFilter::DataFilter(int type, QDateTime begin, QDateTime end)
    : type(type), beginDateTime(begin), endDateTime(end)
{
}

DataFilter::~DataFilter() = default;

QString DataFilter::spanAttributes() const
{
    return dateTimeAttributes("BeginDateTime", beginDateTime) +
           dateTimeAttributes("EndDateTime", endDateTime);
}

void DataFilter::readSpan(const QXmlStreamAttributes& attributes)
{
    beginDateTime = readDateTime(attributes, "BeginDateTime");
    endDateTime = readDateTime(attributes, "EndDateTime");
}

// An empty list gives an empty string; {2, 0} gives two lines in that order.
QString DataFilter::positionIndexLines(const QList<int>& indices)
{
    QString text;
    for (int index : indices)
        text += "  <PositionIndex" + attribute("Index", index) + "/>\n";
    return text;
}
