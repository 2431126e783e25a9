#pragma once

#include "TextRules.h"
#include "ValueFields.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class DataContainer;
class LoadMessages;

// The logger columns a text layout keeps beside the sensor's series. The table
// of file columns is rebuilt at every title row, while the names and their
// series live in the store and persist across sections: a name met again
// continues its series, and a series a row does not feed is padded with
// missing values (NaN): the file holds no value there.
class ExtraColumns
{
public:
    using Converter = std::function<ValueFields::Value(QStringView)>;

    explicit ExtraColumns(DataContainer* data) : m_data(data) {}

    // Every title whose index is not in `named` becomes an extra column,
    // unless an earlier title is exactly the same.
    void build(const QStringList& titles, const QVector<int>& named);
    bool isEmpty() const { return m_columns.isEmpty(); }

    // The values of one stored row, line `lineNumber`; each series is first
    // padded to one less than the time line with missing values. Fields
    // beyond the row are not read. A field that holds no number is missing, and named in `messages`.
    void append(const TextRules::Fields& fields, const Converter& convert, LoadMessages* messages,
                int lineNumber);
    // Pads every series to the time line with missing values and cuts
    // longer ones; true when a
    // series had to be cut (two extra columns of one name in a row).
    bool align();

    // Removes the extra columns with an empty name, once the layout has ended.
    static void removeUnnamed(DataContainer* data);

private:
    struct Column {
        int field;
        int series;
    };
    DataContainer* m_data;
    QVector<Column> m_columns;
};
