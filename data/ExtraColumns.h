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
    // named by its text without the blanks around it. A title without a
    // name makes none, and a name given by an earlier title of the row
    // makes none either: its series takes the first column's values, and
    // `messages` names the columns at the title row's line `lineNumber`.
    void build(const QStringList& titles, const QVector<int>& named, LoadMessages* messages, int lineNumber);
    bool isEmpty() const { return m_columns.isEmpty(); }

    // The values of one stored row, line `lineNumber`, the row's time
    // stamp already stored: every series is then as long as the time line,
    // a series the row holds no cell for (or that its title row does not
    // feed) missing there. A field that holds no number is missing, and
    // named in `messages`.
    void append(const TextRules::Fields& fields, const Converter& convert, LoadMessages* messages,
                int lineNumber);

private:
    struct Column {
        int field;
        int series;
    };
    DataContainer* m_data;
    QVector<Column> m_columns;
};
