#pragma once

#include <QVector>

// What a sensor's record is once a data file marks values missing: the
// samples from the first to the last that holds a value. Samples before and
// after it are not part of the record, as if the file did not hold them: they
// have no volume, no cumulated volume and no daily total, and the daily
// intervals of dTmax and Ksh count from the record's first sample. Inside it
// a missing stretch is bridged as a missed sample is, or is a gap. Every
// stage takes its record from here, so they all agree where it starts and
// ends: for volumes and daily totals that is the record of the total flow,
// which needs every position.
class HeldRecord
{
public:
    // No sample held.
    HeldRecord() = default;
    // The record of `values`: a sample is held where it is a number.
    explicit HeldRecord(const QVector<double>& values);
    // The record of several series of one time line: a sample is held where
    // every one of them holds it (a series too short to reach it does not).
    explicit HeldRecord(const QVector<const QVector<double>*>& series, int samples);

    bool isEmpty() const { return m_last < m_first; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    int size() const { return isEmpty() ? 0 : m_last - m_first + 1; }
    bool contains(int sample) const { return m_first <= sample && sample <= m_last; }
    // The record's part of a series parallel to the time line (the series
    // itself, shared, when the record is all of it).
    template <typename T> QVector<T> of(const QVector<T>& series) const
    {
        return isEmpty() ? QVector<T>() : series.mid(m_first, size());
    }

private:
    int m_first = 0;
    int m_last = -1;
};
