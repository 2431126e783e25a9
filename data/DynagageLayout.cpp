/*
 * Fills four parallel series from a tagged file: findColumns() settles which file column feeds
 * each signal, and storeValues() then appends one value per signal from those columns.
 */
#include "DynagageLayout.h"

#include "DataContainer.h"
#include "TextLayoutContext.h"

namespace
{
// The order here is the order of the stored series, so index 3 is "Vin" in m_channelColumns and
// dynagageChannelsAll alike.
const char* const ChannelKeys[] = {"Ah", "Bh", "Ch", "Vin"};
}

DynagageLayout::DynagageLayout(TextLayoutContext* context)
    : TaggedLayoutReader(context, QStringLiteral("#DYN"))
{
}

void DynagageLayout::start()
{
    m_context->data->numPositions = 1;
    m_context->data->dynagageChannelsAll = DataContainer::Series(4);
}

QString DynagageLayout::findColumns(const QStringList& titles)
{
    m_channelColumns.clear();
    for (const char* key : ChannelKeys)
        m_channelColumns.append(lastContaining(titles, QLatin1String(key)));
    if (m_channelColumns.contains(-1))
        return QStringLiteral(": Could not find 'Ah', 'Bh', 'Ch' and 'Vin' in header line");
    return QString();
}

QVector<int> DynagageLayout::valueColumns() const
{
    return m_channelColumns;
}

void DynagageLayout::storeValues(const TextRules::Fields& fields, int lineNumber)
{
    // The 4 must match both ChannelKeys and the series made in start().
    for (int channel = 0; channel < 4; ++channel)
        m_context->data->dynagageChannelsAll[channel].append(
            convert(fields, m_channelColumns.at(channel), lineNumber));
}
