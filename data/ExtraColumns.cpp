#include "ExtraColumns.h"

#include "DataContainer.h"
#include "LoadMessages.h"
#include "TitleNames.h"

#include <QtNumeric>

void ExtraColumns::build(const QStringList& titles, const QVector<int>& named, LoadMessages* messages,
                         int lineNumber)
{
    m_columns.clear();
    const TitleNames given = TitleNames::of(titles, [&named](int i) { return named.contains(i); });
    for (int k = 0; k < given.size(); ++k) {
        const QString& name = given.name(k);
        int series = m_data->additionalDataNames.indexOf(name);
        if (series < 0) {
            series = m_data->additionalDataNames.size();
            m_data->additionalDataNames.append(name);
            // Rows of earlier sections had no such column: missing values
            // there, so the series is as long as the time line even if no
            // row follows.
            m_data->additionalDataAll.append(QVector<double>(m_data->dateTimesAll.size(), qQNaN()));
        }
        m_columns.append({given.column(k), series});
    }
    given.report(messages, lineNumber);
}

void ExtraColumns::append(const TextRules::Fields& fields, const Converter& convert, LoadMessages* messages,
                          int lineNumber)
{
    for (const Column& column : qAsConst(m_columns)) {
        if (column.field >= fields.size())
            continue;
        const QStringView cell = fields.at(column.field);
        m_data->additionalDataAll[column.series].append(
            messages->valueNamingNoNumber(convert(cell), lineNumber, column.field, cell));
    }
    const int rows = m_data->dateTimesAll.size();
    for (QVector<double>& series : m_data->additionalDataAll) {
        // The names of a title row are its own: no series takes two values of a row.
        Q_ASSERT(series.size() <= rows);
        while (series.size() < rows)
            series.append(qQNaN());
    }
}
