#include "VisualizeDataFilter.h"

#include "BridgedRates.h"
#include "RunningSum.h"
#include "TimeLineClock.h"
#include "WalkedMovingAverage.h"
#include "WindowEnds.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

const char* const VisualizeDataFilter::DateTimeFormat = "dd/MM/yyyy hh:mm:ss";

namespace
{
// Seconds of one window unit; 0 for an unknown unit.
qint64 unitSeconds(int unit)
{
    switch (unit) {
    case WindowUnit::Day:
        return 86400;
    case WindowUnit::Hour:
        return 3600;
    case WindowUnit::Minute:
        return 60;
    default:
        return 0;
    }
}

// The factor that turns value times seconds into value times the unit.
double integralFactor(int unit)
{
    switch (unit) {
    case TimeUnit::Days:
        return 1.0 / 86400;
    case TimeUnit::Hours:
        return 1.0 / 3600;
    case TimeUnit::Minutes:
        return 1.0 / 60;
    case TimeUnit::Milliseconds:
        return 1000;
    default:
        return 1;
    }
}

// Keeps the samples outside b..e and those inside for which `drop` is false.
template <typename Drop>
void removeWhere(QVector<QDateTime>* t, QVector<double>* x, QVector<double>* y, int b, int e, Drop drop)
{
    int kept = b;
    for (int i = b; i < t->size(); ++i) {
        if (i <= e && drop((*y)[i]))
            continue;
        if (kept != i) {
            (*t)[kept] = (*t)[i];
            (*x)[kept] = (*x)[i];
            (*y)[kept] = (*y)[i];
        }
        ++kept;
    }
    t->resize(kept);
    x->resize(kept);
    y->resize(kept);
}

// Replaces the items b..e of `v` by `with`.
template <typename T> void splice(QVector<T>* v, int b, int e, const QVector<T>& with)
{
    QVector<T> result;
    result.reserve(v->size() - (e - b + 1) + with.size());
    result << v->mid(0, b) << with << v->mid(e + 1);
    *v = result;
}

double millisecondsTo(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to));
}
} // namespace

QString VisualizeDataFilter::title() const
{
    static const char* const titles[] = {"Remove data", "Interpolate",    "Linear transform",
                                         "Integrate",   "Cumulate",       "Sum",
                                         "Average",     "Moving average", "Absolute value"};
    return type >= 0 && type < int(std::size(titles)) ? QString::fromLatin1(titles[type]) : QString();
}

bool VisualizeDataFilter::rangeAsRead() const
{
    return beginDateTime == m_readBegin && endDateTime == m_readEnd;
}

bool VisualizeDataFilter::takesOther(ClockKind kind, const QDateTime& other) const
{
    // A range typed or marked since it was read (either end) holds the same
    // instants for every curve on this machine.
    return other.isValid() && rangeAsRead() && kind == m_otherKind;
}

QDateTime VisualizeDataFilter::endFor(ClockKind kind, const QDateTime& end, const QDateTime& other) const
{
    return takesOther(kind, other) ? other : end;
}

QString VisualizeDataFilter::endAttributes(const QString& name, ClockKind kind, const QString& ownName,
                                           const QDateTime& end, const QDateTime& other) const
{
    const bool fromOther = takesOther(kind, other);
    return dateTimeAttributes(name, fromOther ? other : end, QLatin1String(DateTimeFormat),
                              fromOther ? ownName + QLatin1String("OtherClocks") : ownName);
}

void VisualizeDataFilter::spanFor(const TimeLineClock& clock, QDateTime* begin, QDateTime* end) const
{
    const ClockKind kind = kindOf(clock.holdsLocalReadings());
    *begin = endFor(kind, beginDateTime, m_otherBegin);
    *end = endFor(kind, endDateTime, m_otherEnd);
}

void VisualizeDataFilter::apply(QVector<QDateTime>* dateTimes, QVector<double>* seconds,
                                QVector<double>* values, const TimeLineClock& clock)
{
    m_clock = clock;
    QDateTime beginDateTime, endDateTime;
    spanFor(clock, &beginDateTime, &endDateTime);
    // Read through constant references: a series shared with the data files
    // is copied only by the kinds that change it in place.
    const QVector<QDateTime>& t = *dateTimes;
    const QVector<double>& x = *seconds;
    const int n = t.size();
    if (n == 0 || x.size() != n || values->size() != n)
        return;
    // A bound missing from the project file leaves the range open on its side.
    const bool hasBegin = beginDateTime.isValid(), hasEnd = endDateTime.isValid();
    if ((hasBegin && t.last() < beginDateTime) || (hasEnd && endDateTime < t.first()))
        return;
    const double x0 = x.first();
    const double inf = std::numeric_limits<double>::infinity();
    const double bx = hasBegin ? x0 + millisecondsTo(t.first(), beginDateTime) / 1000 : -inf;
    const double ex = hasEnd ? x0 + millisecondsTo(t.first(), endDateTime) / 1000 : inf;

    beginIndex = 0;
    endIndex = n - 1;
    bool beginFound = false, endFound = false;
    for (int i = 0; i < n && !(beginFound && endFound); ++i) {
        const double xi = x[i];
        if (!beginFound && xi >= bx) {
            beginIndex = i;
            beginFound = true;
        }
        if (!endFound && xi > ex) {
            endIndex = i - 1;
            endFound = true;
        }
    }

    switch (type) {
    case VisualizeDataFilterType::RemoveData:
        return applyRemoveData(dateTimes, seconds, values);
    case VisualizeDataFilterType::Interpolate:
        return applyInterpolate(dateTimes, seconds, values);
    case VisualizeDataFilterType::LinearTransform:
        return applyLinearTransform(dateTimes, seconds, values);
    case VisualizeDataFilterType::Integrate:
        return applyIntegrate(dateTimes, seconds, values);
    case VisualizeDataFilterType::Cumulate:
        return applyCumulate(dateTimes, seconds, values);
    case VisualizeDataFilterType::Sum:
        return applySum(dateTimes, seconds, values);
    case VisualizeDataFilterType::Average:
        return applyAverage(dateTimes, seconds, values);
    case VisualizeDataFilterType::MovingAverage:
        return applyMovingAverage(dateTimes, seconds, values);
    case VisualizeDataFilterType::AbsoluteValue:
        return applyAbsoluteValue(dateTimes, seconds, values);
    default:
        return;
    }
}

void VisualizeDataFilter::applyRemoveData(DateTimes* t, Numbers* x, Numbers* y)
{
    if (endIndex < beginIndex)
        return;
    if (removeType == ValueSelection::All)
        removeWhere(t, x, y, beginIndex, endIndex, [](double) { return true; });
    else if (removeType == ValueSelection::AboveOrEqual)
        removeWhere(t, x, y, beginIndex, endIndex, [this](double v) { return v >= removeAboveValue; });
    else
        removeWhere(t, x, y, beginIndex, endIndex, [this](double v) { return v <= removeBelowValue; });
}

void VisualizeDataFilter::interpolateStretch(Numbers* x, Numbers* y, int f, int l)
{
    const int n = x->size();
    const int left = f >= 1 ? f - 1 : f;
    const int right = l + 1 < n ? l + 1 : l;
    if (left > right)
        return;
    const double dx = (*x)[right] - (*x)[left];
    // Anchors at one position (a single sample, or a joined series that
    // overlaps itself) define no line: the stretch keeps its values.
    if (dx == 0 || !std::isfinite(dx))
        return;
    const double slope = ((*y)[right] - (*y)[left]) / dx;
    const double x0 = (*x)[left], y0 = (*y)[left];
    for (int i = left; i <= right; ++i)
        (*y)[i] = ((*x)[i] - x0) * slope + y0;
}

void VisualizeDataFilter::applyInterpolate(DateTimes*, Numbers* x, Numbers* y)
{
    const int b = beginIndex, e = endIndex;
    if (e < b)
        return;
    if (interpolateType == ValueSelection::All) {
        interpolateStretch(x, y, b, e);
        return;
    }
    if (interpolateType != ValueSelection::AboveOrEqual && interpolateType != ValueSelection::BelowOrEqual)
        return;
    const bool above = interpolateType == ValueSelection::AboveOrEqual;
    auto selected = [&](int i) {
        return above ? (*y)[i] >= interpolateAboveValue : (*y)[i] <= interpolateBelowValue;
    };
    int i = b;
    while (i <= e) {
        if (!selected(i)) {
            ++i;
            continue;
        }
        int l = i;
        while (l + 1 <= e && selected(l + 1))
            ++l;
        interpolateStretch(x, y, i, l);
        i = l + 1;
    }
}

void VisualizeDataFilter::applyLinearTransform(DateTimes*, Numbers*, Numbers* y)
{
    for (int i = beginIndex; i <= endIndex; ++i)
        (*y)[i] = (*y)[i] * linearTransformMultiplier + linearTransformOffset;
}

void VisualizeDataFilter::applyIntegrate(DateTimes* t, Numbers* x, Numbers* y)
{
    const int b = beginIndex, e = endIndex;
    if (e <= b)
        return;
    const double factor = integralFactor(integrateTimeUnit);
    const Numbers bridged = bridgedMeans(*t, *x, *y, b, e);
    // Going forwards, sample i + 1 still holds its own values when interval i is done.
    for (int i = b; i < e; ++i) {
        const double dx = (*x)[i + 1] - (*x)[i];
        const double mean = bridged.isEmpty() ? ((*y)[i] + (*y)[i + 1]) * 0.5 : bridged[i - b];
        double area = mean * dx * factor;
        if (!integrateAllowNegativeValues)
            area = std::abs(area);
        (*y)[i] = area;
        (*x)[i] += dx * 0.5;
        (*t)[i] = (*t)[i].addMSecs(qint64(std::trunc(dx * 500)));
    }
    t->remove(e);
    x->remove(e);
    y->remove(e);
}

VisualizeDataFilter::Numbers VisualizeDataFilter::bridgedMeans(const DateTimes& t, const Numbers& x,
                                                               const Numbers& y, int b, int e)
{
    if (std::none_of(y.cbegin() + b, y.cbegin() + e + 1, [](double v) { return std::isnan(v); }))
        return Numbers();
    // A missing stretch is bridged by the trapezoid between the samples on
    // either side, shared over its intervals by time, as the daily totals
    // bridge it; before the first and after the last held sample there is
    // no area. Integrate draws across the record's own gaps, so a long
    // missing stretch is bridged too.
    Numbers seconds(e - b);
    for (int i = b; i < e; ++i)
        seconds[i - b] = x[i + 1] - x[i];
    QVector<DailyTotals::Span> gaps;
    return BridgedRates::means(y.mid(b, e - b + 1), seconds, t.mid(b, e - b + 1), &gaps);
}

void VisualizeDataFilter::applyCumulate(DateTimes*, Numbers*, Numbers* y)
{
    if (endIndex <= beginIndex)
        return;
    // A missing sample stays missing and adds nothing to those after it.
    double total = 0;
    bool started = false;
    for (int i = beginIndex; i <= endIndex; ++i) {
        const double v = (*y)[i];
        if (std::isnan(v))
            continue;
        total = started ? total + v : v;
        started = true;
        (*y)[i] = total;
    }
}

void VisualizeDataFilter::applySum(DateTimes* t, Numbers* x, Numbers* y)
{
    applyWindows(t, x, y, sumTimeWindowSize, sumTimeWindowUnit, false);
}

void VisualizeDataFilter::applyAverage(DateTimes* t, Numbers* x, Numbers* y)
{
    applyWindows(t, x, y, averageTimeWindowSize, averageTimeWindowUnit, true);
}

void VisualizeDataFilter::applyWindows(DateTimes* t, Numbers* x, Numbers* y, int size, int unit, bool average)
{
    // Read only: the result replaces the range as a whole.
    const DateTimes& ts = *t;
    const Numbers& xs = *x;
    const Numbers& ys = *y;
    // Only the samples that hold a value count: the windows are those of the
    // series without the missing ones, which the result replaces with the rest.
    const auto held = [&ys](int i) { return !std::isnan(ys[i]); };
    const auto nextHeld = [&](int i) {
        do
            ++i;
        while (i <= endIndex && !held(i));
        return i;
    };
    int b = beginIndex, e = endIndex;
    while (b <= e && !held(b))
        ++b;
    while (e >= b && !held(e))
        --e;
    // A window of no length would never reach the next sample.
    if (e <= b || unitSeconds(unit) == 0 || size < 1)
        return;
    WindowEnds ends(ts[b], m_clock, size, unit);
    if (ends.msecs() == TimeLineClock::NoInstant)
        return;
    // Positions on the series' own axis: seconds from its first sample.
    const qint64 firstMs = ts[b].toMSecsSinceEpoch();
    const auto xOf = [&](qint64 ms) { return xs[b] + double(ms - firstMs) / 1000; };
    QDateTime windowEnd = ends.dateTime();
    double windowEndX = xOf(ends.msecs());

    DateTimes outT{ts[b]};
    Numbers outX{xs[b]}, outY{0};
    auto close = [&](const QDateTime& at, double atX, double v) {
        const QDateTime from = outT.last();
        const double fromX = outX.last();
        outT << from << at;
        outX << fromX << atX;
        outY << v << v;
    };
    double sum = 0;
    int count = 0;
    for (int i = b, j = nextHeld(b); i < e; i = j, j = nextHeld(j)) {
        sum += ys[i];
        ++count;
        const double next = xs[j];
        if (next > windowEndX) {
            close(windowEnd, windowEndX, average ? sum / count : sum);
            const double ahead = (next - xs[b]) * 1000;
            if (std::isfinite(ahead) && std::abs(ahead) < 1e17 && ends.passTo(firstMs + qint64(ahead))) {
                windowEnd = ends.dateTime();
                windowEndX = xOf(ends.msecs());
            } else {
                windowEnd = ts[j];
                windowEndX = next;
            }
            sum = 0;
            count = 0;
        }
    }
    sum += ys[e];
    const double last = average ? sum / (count + 1) : sum;
    close(ts[e], xs[e], last);
    outT << ts[e];
    outX << xs[e];
    outY << 0;

    splice(t, beginIndex, endIndex, outT);
    splice(x, beginIndex, endIndex, outX);
    splice(y, beginIndex, endIndex, outY);
}

void VisualizeDataFilter::applyMovingAverage(DateTimes*, Numbers* x, Numbers* y)
{
    const int b = beginIndex, e = endIndex;
    const qint64 unit = unitSeconds(movingAverageTimeWindowUnit);
    const double half = movingAverageTimeWindowSize * double(unit) * 0.5;
    // A negative window, or one that is not a number (both only from an
    // edited project file), holds each sample alone.
    if (e <= b || unit == 0 || !(half >= 0))
        return;
    const Numbers& xs = *x;
    // A series in time order has windows whose both ends only move forwards,
    // so a running sum averages a year of ten-minute samples over a year's
    // window in one pass. A series that runs back on itself (a local clock
    // set back, joined files overlapping) or holds a position that is not a
    // number has windows that step back with it.
    bool ordered = true;
    for (int i = b; i <= e && ordered; ++i)
        ordered = std::isfinite(xs[i]) && (i == b || xs[i - 1] <= xs[i]);
    // A missing sample stays missing; the windows of the others take in only
    // the samples that hold a value (the running sums leave NaN out).
    if (!ordered) {
        const Numbers original = *y;
        WalkedMovingAverage(xs, original, b, e).apply(half, y);
        for (int i = b; i <= e; ++i)
            if (std::isnan(original[i]))
                (*y)[i] = original[i];
        return;
    }
    const Numbers original = *y;
    RunningSum sum;
    int lo = b, hi = b - 1; // the window last averaged: lo..hi
    for (int i = b; i <= e; ++i) {
        while (hi < i || (hi < e && xs[hi + 1] - xs[i] <= half))
            sum.add(original[++hi]);
        while (lo < i && !(xs[i] - xs[lo] <= half))
            sum.remove(original[lo++]);
        (*y)[i] = std::isnan(original[i]) ? original[i] : sum.mean(hi - lo + 1);
    }
}

void VisualizeDataFilter::applyAbsoluteValue(DateTimes*, Numbers*, Numbers* y)
{
    for (int i = beginIndex; i <= endIndex; ++i)
        (*y)[i] = std::abs((*y)[i]);
}

QString VisualizeDataFilter::stream()
{
    // No attribute is escaped: none of them can hold a character that needs
    // it. The span's ends are stored as every stored date-time is.
    auto text = [](const char* name, const QString& value) {
        return QStringLiteral(" %1=\"%2\"").arg(name, value);
    };
    auto integer = [&](const char* name, int value) { return text(name, QString::number(value)); };
    auto real = [&](const char* name, double value) { return text(name, numberText(value)); };
    QStringList ids;
    for (int id : curveIds)
        ids << QString::number(id);
    // The range on the graph's clock, then, where curves on the other kind
    // of clock need it, the same range for them: a stamped curve's as
    // instants (UTC with its offset), a local curve's as the readings of the
    // local clock (with their pass).
    const ClockKind graphKind = kindOf(graphOnLocalClock), otherKind = otherThan(graphKind);
    const QString begin = QStringLiteral("BeginDateTime"), end = QStringLiteral("EndDateTime");
    QString span;
    {
        const RecordClock onClock(beginClock);
        span += endAttributes(begin, graphKind, begin, beginDateTime, m_otherBegin);
    }
    {
        const RecordClock onClock(endClock);
        span += endAttributes(end, graphKind, end, endDateTime, m_otherEnd);
    }
    const bool otherKept = rangeAsRead() && (m_otherBegin.isValid() || m_otherEnd.isValid());
    if (namesOtherClock || otherKept) {
        const TimeLineClock other = graphOnLocalClock ? TimeLineClock::fixed(0) : TimeLineClock();
        const RecordClock onOther(other);
        span += endAttributes(begin + QLatin1String("OtherClocks"), otherKind, begin, beginDateTime,
                              m_otherBegin) +
                endAttributes(end + QLatin1String("OtherClocks"), otherKind, end, endDateTime, m_otherEnd);
    }
    return "<VisualizeDataFilter" + integer("Type", type) + span + text("CurveIds", ids.join(';')) +
           integer("RemoveType", removeType) + real("RemoveAboveValue", removeAboveValue) +
           real("RemoveBelowValue", removeBelowValue) + integer("InterpolateType", interpolateType) +
           real("InterpolateAboveValue", interpolateAboveValue) +
           real("InterpolateBelowValue", interpolateBelowValue) +
           real("LinearTransformMultiplier", linearTransformMultiplier) +
           real("LinearTransformOffset", linearTransformOffset) +
           integer("IntegrateTimeUnit", integrateTimeUnit) +
           integer("IntegrateAllowNegativeValues", integrateAllowNegativeValues ? 1 : 0) +
           integer("SumTimeWindowSize", sumTimeWindowSize) + integer("SumTimeWindowUnit", sumTimeWindowUnit) +
           integer("AverageTimeWindowSize", averageTimeWindowSize) +
           integer("AverageTimeWindowUnit", averageTimeWindowUnit) +
           real("MovingAverageTimeWindowSize", movingAverageTimeWindowSize) +
           integer("MovingAverageTimeWindowUnit", movingAverageTimeWindowUnit) + "/>\n";
}

bool VisualizeDataFilter::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name != QLatin1String("VisualizeDataFilter"))
        return true;
    // Attributes are read as written, without reversing an escape; the
    // span's ends as every stored date-time is read.
    auto has = [&](const char* key) { return attributes.hasAttribute(QLatin1String(key)); };
    auto raw = [&](const char* key) { return attributes.value(QLatin1String(key)).toString(); };
    auto readSpanEnd = [&](const char* key, QDateTime* member) {
        if (has(key))
            *member = readDateTime(attributes, QLatin1String(key), QLatin1String(DateTimeFormat));
    };
    readPresent(attributes, "Type", &type);
    readSpanEnd("BeginDateTime", &beginDateTime);
    readSpanEnd("EndDateTime", &endDateTime);
    m_readBegin = beginDateTime;
    m_readEnd = endDateTime;
    m_otherBegin = m_otherEnd = QDateTime();
    readSpanEnd("BeginDateTimeOtherClocks", &m_otherBegin);
    readSpanEnd("EndDateTimeOtherClocks", &m_otherEnd);
    // Stored for local curves without an offset, for stamped ones with one.
    m_otherKind = kindOf(!has("BeginDateTimeOtherClocksOffset") && !has("EndDateTimeOtherClocksOffset"));
    if (has("CurveIds")) {
        curveIds.clear();
        for (const QString& id : raw("CurveIds").split(';', Qt::SkipEmptyParts))
            curveIds << id.toInt();
    }
    readPresent(attributes, "RemoveType", &removeType);
    readPresent(attributes, "RemoveAboveValue", &removeAboveValue);
    readPresent(attributes, "RemoveBelowValue", &removeBelowValue);
    readPresent(attributes, "InterpolateType", &interpolateType);
    readPresent(attributes, "InterpolateAboveValue", &interpolateAboveValue);
    readPresent(attributes, "InterpolateBelowValue", &interpolateBelowValue);
    readPresent(attributes, "LinearTransformMultiplier", &linearTransformMultiplier);
    readPresent(attributes, "LinearTransformOffset", &linearTransformOffset);
    readPresent(attributes, "IntegrateTimeUnit", &integrateTimeUnit);
    readPresent(attributes, "IntegrateAllowNegativeValues", &integrateAllowNegativeValues);
    readPresent(attributes, "SumTimeWindowSize", &sumTimeWindowSize);
    readPresent(attributes, "SumTimeWindowUnit", &sumTimeWindowUnit);
    readPresent(attributes, "AverageTimeWindowSize", &averageTimeWindowSize);
    readPresent(attributes, "AverageTimeWindowUnit", &averageTimeWindowUnit);
    readPresent(attributes, "MovingAverageTimeWindowSize", &movingAverageTimeWindowSize);
    readPresent(attributes, "MovingAverageTimeWindowUnit", &movingAverageTimeWindowUnit);
    return true;
}
