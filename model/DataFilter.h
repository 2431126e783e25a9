#pragma once

#include "Xml.h"

#include <QDateTime>

// The kinds of signal data filter; the code of each kind.
namespace DataFilterType
{
enum Value { RemoveData = 0, TimeInterpolate = 1, PositionInterpolate = 2, LinearTransform = 3 };
}

// A correction of a sensor's signals over a date-time span (both ends
// included), applied in list order when the current period is extracted.
// Each kind is a subclass; the Settings that lists a filter owns it.
class DataFilter : public Xml
{
public:
    explicit DataFilter(int type, QDateTime begin = QDateTime(), QDateTime end = QDateTime());
    ~DataFilter() override;

    int type;
    QDateTime beginDateTime;
    QDateTime endDateTime;

protected:
    // ` BeginDateTime="…" EndDateTime="…"` in the project's formats, each
    // as dateTimeAttributes() stores it for the record's clock.
    QString spanAttributes() const;
    // Both ends, read always (missing: invalid date-time), as
    // readDateTime() reads them (their passes or offsets).
    void readSpan(const QXmlStreamAttributes& attributes);
    // The ` <PositionIndex Index="n"/>` lines of a position list.
    static QString positionIndexLines(const QList<int>& indices);
};
