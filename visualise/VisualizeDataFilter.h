#pragma once

#include "TimeLineClock.h"

#include "FileNonQeltSettings.h" // TimeUnit, shared with the decimal time columns
#include "Xml.h"

#include <QDateTime>
#include <QList>
#include <QVector>

// The kinds of Visualise data filter, as stored in the project file.
namespace VisualizeDataFilterType
{
enum Value {
    RemoveData = 0,
    Interpolate = 1,
    LinearTransform = 2,
    Integrate = 3,
    Cumulate = 4,
    Sum = 5,
    Average = 6,
    MovingAverage = 7,
    AbsoluteValue = 8
};
}

// Which samples of the range "Remove data" and "Interpolate" act on.
namespace ValueSelection
{
enum Value { All = 0, AboveOrEqual = 1, BelowOrEqual = 2 };
}

// Calendar windows of "Sum", "Average" and "Moving average".
namespace WindowUnit
{
enum Value { Day = 0, Hour = 1, Minute = 2 };
}

// One data filter of a Visualise graph: a transformation of the series of the
// curves it names (by curve id), limited to a date-time range. The curve data
// assembly runs a graph's filters in list order on each curve's series, so a
// filter works on the output of the ones before it. Filters are values: the
// Context window edits a copy and assigns it back.
//
// A series is three vectors of equal length: time stamps, positions in
// seconds on the graph's time axis and values. apply() changes them in place;
// a removal or insertion happens at the same index in all three.
class VisualizeDataFilter : public Xml
{
public:
    VisualizeDataFilter() = default;

    // The kind's display name ("Remove data", "Sum", ...); "" for an unknown kind.
    QString title() const;

    // Finds the samples of the range and runs the kind on them. A null begin
    // or end leaves the range open on that side. Nothing changes when the
    // vectors are empty or differ in length, when no sample lies in the range,
    // or for an unknown kind, window unit or a window size below 1. Day
    // windows are the days of `clock`, the clock the series was read on, and
    // the range is spanFor(clock).
    void apply(QVector<QDateTime>* dateTimes, QVector<double>* seconds, QVector<double>* values,
               const TimeLineClock& clock);

    // The range's ends for a series read on `clock`. A range is marked on the
    // graph's clock; a series on a clock of the other kind (the local clock
    // where the graph's is a stamped one, or the other way) takes the ends
    // the project stored for it beside the range, while the range is the
    // one read with them, so that the range holds the same rows of every
    // curve on every machine: a stamped series the instants the range was
    // marked at, a local series the readings the local clock showed then.
    void spanFor(const TimeLineClock& clock, QDateTime* begin, QDateTime* end) const;

    // Writing: the kind of the graph's clock, on which beginDateTime and
    // endDateTime are written (Xml::RecordClock), and whether a curve the
    // filter names is on a clock of the other kind. Set before stream().
    bool graphOnLocalClock = true;
    bool namesOtherClock = false;
    // The clocks beginDateTime and endDateTime are written on.
    TimeLineClock beginClock, endClock;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    // Transient: the first and last index inside the range, set by apply()
    // for the kind's operation; e below b means an empty range.
    int beginIndex = 0;
    int endIndex = -1;

    int type = VisualizeDataFilterType::RemoveData;
    QDateTime beginDateTime;
    QDateTime endDateTime;
    QList<int> curveIds;
    int removeType = ValueSelection::All;
    double removeAboveValue = 0;
    double removeBelowValue = 0;
    int interpolateType = ValueSelection::All;
    double interpolateAboveValue = 0;
    double interpolateBelowValue = 0;
    double linearTransformMultiplier = 1;
    double linearTransformOffset = 0;
    int integrateTimeUnit = TimeUnit::Days;
    bool integrateAllowNegativeValues = false;
    int sumTimeWindowSize = 1;
    int sumTimeWindowUnit = WindowUnit::Day;
    int averageTimeWindowSize = 1;
    int averageTimeWindowUnit = WindowUnit::Day;
    double movingAverageTimeWindowSize = 1;
    int movingAverageTimeWindowUnit = WindowUnit::Day;

    // The stored form of the range ("dd/MM/yyyy hh:mm:ss", whole seconds).
    static const char* const DateTimeFormat;

private:
    using DateTimes = QVector<QDateTime>;
    using Numbers = QVector<double>;

    void applyRemoveData(DateTimes* t, Numbers* x, Numbers* y);
    void applyInterpolate(DateTimes* t, Numbers* x, Numbers* y);
    void applyLinearTransform(DateTimes* t, Numbers* x, Numbers* y);
    void applyIntegrate(DateTimes* t, Numbers* x, Numbers* y);
    void applyCumulate(DateTimes* t, Numbers* x, Numbers* y);
    void applySum(DateTimes* t, Numbers* x, Numbers* y);
    void applyAverage(DateTimes* t, Numbers* x, Numbers* y);
    void applyMovingAverage(DateTimes* t, Numbers* x, Numbers* y);
    void applyAbsoluteValue(DateTimes* t, Numbers* x, Numbers* y);

    // Sum and Average: one value per calendar window, drawn as steps.
    void applyWindows(DateTimes* t, Numbers* x, Numbers* y, int size, int unit, bool average);
    TimeLineClock m_clock; // of the series apply() runs on

    // The two kinds of clock a range is stored for: the local clock of a
    // logger that writes no zone, stored as its readings, and every clock
    // whose rows are instants, stored with offsets (a stamped series', the
    // local clock named by its stamps among them:
    // TimeLineClock::holdsLocalReadings).
    enum class ClockKind { Local, Stamped };
    static ClockKind kindOf(bool local) { return local ? ClockKind::Local : ClockKind::Stamped; }
    static ClockKind otherThan(ClockKind kind)
    {
        return kind == ClockKind::Local ? ClockKind::Stamped : ClockKind::Local;
    }
    // The range's ends for series on clocks of the other kind than the one
    // the range was read on (m_otherKind), as stored with it; and the range
    // as read, which they belong to.
    QDateTime m_otherBegin, m_otherEnd, m_readBegin, m_readEnd;
    ClockKind m_otherKind = ClockKind::Stamped;
    // Whether neither end of the range changed since it was read.
    bool rangeAsRead() const;
    // Whether series on a clock of `kind` take the end stored for the other
    // clocks (`other`) rather than the range's own.
    bool takesOther(ClockKind kind, const QDateTime& other) const;
    // The end `end` (its stored form for the other clocks: `other`) for
    // series on a clock of `kind`.
    QDateTime endFor(ClockKind kind, const QDateTime& end, const QDateTime& other) const;
    // The attributes of the end named `name` for series on a clock of `kind`
    // (as endFor), with the pass the value written kept from the attribute
    // it was read from: the range's own end (`ownName`) or the one for the
    // other clocks, whichever curve now leads the graph.
    QString endAttributes(const QString& name, ClockKind kind, const QString& ownName, const QDateTime& end,
                          const QDateTime& other) const;
    // Integrate's mean value of each interval b..e-1 where the range misses
    // samples (NaN); empty when it misses none.
    static Numbers bridgedMeans(const DateTimes& t, const Numbers& x, const Numbers& y, int b, int e);
    // Replaces the line between the samples enclosing f..l over that stretch.
    static void interpolateStretch(Numbers* x, Numbers* y, int f, int l);
};
