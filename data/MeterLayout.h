#pragma once

#include "TaggedLayoutReader.h"

// The sap flow meter's tagged file ("#WZK"): the uncorrected heat-pulse
// velocities "Uncorrected In" (position 0) and "Uncorrected Out" (position 1).
class MeterLayout : public TaggedLayoutReader
{
public:
    explicit MeterLayout(TextLayoutContext* context);

protected:
    QString findColumns(const QStringList& titles) override;
    QVector<int> valueColumns() const override;
    void storeValues(const TextRules::Fields& fields, int lineNumber) override;

private:
    int m_inColumn = -1;
    int m_outColumn = -1;
};
