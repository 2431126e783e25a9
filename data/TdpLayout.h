#pragma once

#include "TaggedLayoutReader.h"

// The thermal dissipation probes' tagged file ("#TDP"): one "dT" column per
// position, the first column feeding the last (shallowest) position. Every
// accepted title row gives the sensor fresh default dTmax settings. A
// single comma is the decimal point in every cell of a row, whatever the
// CFMT line names: a file re-saved with decimal commas keeps the line it had.
class TdpLayout : public TaggedLayoutReader
{
public:
    explicit TdpLayout(TextLayoutContext* context);

protected:
    void start() override;
    QString findColumns(const QStringList& titles) override;
    QVector<int> valueColumns() const override;
    QString acceptSection() override;
    NumberRule numberRule() const override { return NumberRule::PointOrSingleComma; }
    void storeValues(const TextRules::Fields& fields, int lineNumber) override;

private:
    QVector<int> m_deltaTColumns;
};
