/*
 * Supplies the steps that the tagged reader calls for "#TDP" files. findColumns() keeps the dT
 * columns in title order, acceptSection() sizes the series to them, and storeValues() appends one
 * value per column to the series in reverse order.
 */
#include "TdpLayout.h"

#include "DataContainer.h"
#include "Settings.h"
#include "TextLayoutContext.h"

TdpLayout::TdpLayout(TextLayoutContext* context) : TaggedLayoutReader(context, QStringLiteral("#TDP")) {}

void TdpLayout::start()
{
    m_context->data->tdpDeltaTAll.clear();
}

QString TdpLayout::findColumns(const QStringList& titles)
{
    m_deltaTColumns = allContaining(titles, QStringLiteral("dT"));
    if (m_deltaTColumns.isEmpty())
        return QStringLiteral(": Unable to find dT columns");
    return QString();
}

QVector<int> TdpLayout::valueColumns() const
{
    return m_deltaTColumns;
}

QString TdpLayout::acceptSection()
{
    DataContainer* data = m_context->data;
    const int count = m_deltaTColumns.size();
    // Rows already stored fix the positions: a section with another count
    // would shift depths against the earlier rows or leave rows short.
    if (!data->dateTimesAll.isEmpty() && count != data->numPositions)
        return QStringLiteral(
            ": Different number of dT columns than in the sections before, section skipped");
    // The count may still change while no row is stored: a section of 3 columns without rows, then
    // one of 4, leaves 4 series.
    data->numPositions = count;
    data->tdpDeltaTAll.resize(count);
    data->settings->tdpDeltaTMaxList.clear();
    for (int i = 0; i < count; ++i)
        data->settings->tdpDeltaTMaxList.append(TdpDeltaTMax());
    return QString();
}

void TdpLayout::storeValues(const TextRules::Fields& fields, int lineNumber)
{
    DataContainer* data = m_context->data;
    const int count = m_deltaTColumns.size();
    // With three columns, k = 0, 1, 2 fills series 2, 1, 0.
    for (int k = 0; k < count; ++k)
        data->tdpDeltaTAll[count - 1 - k].append(convert(fields, m_deltaTColumns.at(k), lineNumber));
}
