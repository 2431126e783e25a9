#include "ExtraColumns.h"

#include "DataContainer.h"
#include "LoadMessages.h"

#include <QtNumeric>

void ExtraColumns::build(const QStringList& titles, const QVector<int>& named)
{
    m_columns.clear();
    for (int i = 0; i < titles.size(); ++i) {
        if (named.contains(i) || titles.indexOf(titles.at(i)) < i)
            continue;
        const QString name = titles.at(i).trimmed();
        int series = m_data->additionalDataNames.indexOf(name);
        if (series < 0) {
            series = m_data->additionalDataNames.size();
            m_data->additionalDataNames.append(name);
            // Rows of earlier sections had no such column: missing values
            // there, so the series is as long as the time line even if no
            // row follows.
            m_data->additionalDataAll.append(QVector<double>(m_data->dateTimesAll.size(), qQNaN()));
        }
        m_columns.append({i, series});
    }
}

void ExtraColumns::append(const TextRules::Fields& fields, const Converter& convert, LoadMessages* messages,
                          int lineNumber)
{
    const int rows = m_data->dateTimesAll.size();
    for (const Column& column : qAsConst(m_columns)) {
        if (column.field >= fields.size())
            continue;
        QVector<double>& series = m_data->additionalDataAll[column.series];
        while (series.size() < rows - 1)
            series.append(qQNaN());
        const QStringView cell = fields.at(column.field);
        series.append(messages->valueNamingNoNumber(convert(cell), lineNumber, column.field, cell));
    }
}

bool ExtraColumns::align()
{
    const int rows = m_data->dateTimesAll.size();
    bool cut = false;
    for (QVector<double>& series : m_data->additionalDataAll) {
        if (series.size() > rows) {
            series.resize(rows);
            cut = true;
        }
        while (series.size() < rows)
            series.append(qQNaN());
    }
    return cut;
}

void ExtraColumns::removeUnnamed(DataContainer* data)
{
    for (int i = data->additionalDataNames.size() - 1; i >= 0; --i) {
        if (data->additionalDataNames.at(i).isEmpty()) {
            data->additionalDataNames.removeAt(i);
            data->additionalDataAll.removeAt(i);
        }
    }
}
