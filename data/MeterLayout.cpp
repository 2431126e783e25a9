/*
 * Finds two velocity columns by their titles and appends one value per position to the shared data
 * for each row. The column numbers are kept between calls, so findColumns() has to run before
 * valueColumns() and storeValues().
 */
#include "MeterLayout.h"

#include "DataContainer.h"
#include "TextLayoutContext.h"

#include <QtNumeric>

MeterLayout::MeterLayout(TextLayoutContext* context) : TaggedLayoutReader(context, QStringLiteral("#WZK")) {}

QString MeterLayout::findColumns(const QStringList& titles)
{
    m_inColumn = lastContaining(titles, QStringLiteral("Uncorrected In"));
    m_outColumn = lastContaining(titles, QStringLiteral("Uncorrected Out"));
    // One of the two titles is enough; the message is returned only when both are missing.
    if (m_inColumn < 0 && m_outColumn < 0)
        return QStringLiteral(": Could not find 'Uncorrected In' or 'Uncorrected Out' in header line");
    return QString();
}

QVector<int> MeterLayout::valueColumns() const
{
    QVector<int> columns;
    for (int column : {m_inColumn, m_outColumn})
        if (column >= 0)
            columns.append(column);
    return columns;
}

void MeterLayout::storeValues(const TextRules::Fields& fields, int lineNumber)
{
    // A velocity column the title row lacks is missing in every row: a 0
    // there would be counted as no flow.
    const int columns[2] = {m_inColumn, m_outColumn};
    // Both positions get a value on every row, NaN included, so the two lists grow in step.
    for (int position = 0; position < 2; ++position) {
        const int column = columns[position];
        m_context->data->rawVelocitiesAll[position].append(column >= 0 ? convert(fields, column, lineNumber)
                                                                       : qQNaN());
    }
}
