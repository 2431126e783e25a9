#pragma once

#include "TaggedLayoutReader.h"

// The Dynagage gauge's tagged file ("#DYN"): the signals Ah, Bh, Ch (mV) and
// Vin (V), stored in that row order whatever the order of the columns.
class DynagageLayout : public TaggedLayoutReader
{
public:
    explicit DynagageLayout(TextLayoutContext* context);

protected:
    void start() override;
    QString findColumns(const QStringList& titles) override;
    QVector<int> valueColumns() const override;
    void storeValues(const TextRules::Fields& fields, int lineNumber) override;

private:
    QVector<int> m_channelColumns;
};
