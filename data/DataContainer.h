#pragma once

#include "TimeLineClock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class DataFilter;
class KValue;
class KValueRegression;
class Settings;

// Every series of one sap-flow sensor: what the reader took from the whole
// data file (members ending in `All`), the current analysis period that the
// calculation stages work on, and every result of those stages. One exists per
// sap-flow sensor of a data file (owned by its File) plus the main window's
// blank one. The numbers stay in internal units (velocity cm/h, flux density
// cm3/cm2/h, flow rate cm3/h, volume cm3); the accessors named after a
// quantity apply the preferred display units.
//
// Series are [row][sample]: a row per position (or channel, or extra column),
// samples parallel to the time line of their group. Position 0 is the deepest.
//
// A member that has an accessor of the same name carries the prefix `m_`
// (`m_fluxDensity` behind `fluxDensity()`); the stages write those members.
class DataContainer : public QObject
{
    Q_OBJECT

public:
    using Series = QVector<QVector<double>>;

    DataContainer();
    ~DataContainer() override;

    // Empties every series except the K-value prefix sums, the raw sample
    // counts, the daily totals with their days and the three TDP series.
    void init();
    void clear();
    // Reads the sensor's whole-file series from settings->dataFileName. False
    // with errorString set when the file cannot be used.
    bool load();

    QDateTime beginDateTimeAll() const;
    QDateTime endDateTimeAll() const;

    // Depth below the bark (cm) and label of every position, deepest first.
    QList<double> positions() const;
    QStringList positionsStringList() const;

    // The clock the reader placed the rows on, which every grouping by day,
    // label and window of the record asks.
    TimeLineClock clock() const { return m_clock; }
    void setClock(const TimeLineClock& clock) { m_clock = clock; }

    // Copies of the series; none changes the store.
    QVector<QDateTime> dateTimes() const { return m_dateTimes; }
    QVector<double> secondsTimeLine() const { return m_secondsTimeLine; }
    QVector<QDateTime> rawTemperaturesDateTimes() const { return m_rawTemperaturesDateTimes; }
    QVector<double> rawTemperaturesSecondsTimeLine() const { return m_rawTemperaturesSecondsTimeLine; }
    Series symmetricVolt() const { return m_symmetricVolt; }
    Series symmetricDegrees() const { return m_symmetricDegrees; }
    Series asymmetricVolt() const { return m_asymmetricVolt; }
    Series asymmetricDegrees() const { return m_asymmetricDegrees; }
    Series sMinusA() const { return m_sMinusA; }
    Series sOverA() const { return m_sOverA; }
    Series rawTemperaturesDownstream() const { return m_rawTemperaturesDownstream; }
    Series rawTemperaturesUpstream() const { return m_rawTemperaturesUpstream; }

    // Cut to the moving window of the selected K-value day.
    Series asymmetricDegreesMovingWindow() const;
    Series sMinusAMovingWindow() const;
    Series sOverAMovingWindow() const;

    // In the preferred display units.
    Series fluxDensity() const;
    Series rawVelocities() const;
    Series correctedVelocities() const;
    Series flowRate() const;
    QVector<double> flowRateDaily() const;
    QVector<double> flowRateDailyPlus() const;

    QVector<double> pin() const { return m_pin; }
    QVector<double> qv() const { return m_qv; }
    QVector<double> ksh() const { return m_ksh; }
    QVector<double> kshInUse() const { return m_kshInUse; }
    QVector<double> qr() const { return m_qr; }
    QVector<double> qf() const { return m_qf; }
    QVector<double> dT() const { return m_dT; }
    QVector<double> errorCodes() const { return m_errorCodes; }

    // --- calculation stages (defined in calc/) ---
    void extractCurrentPeriod();
    void filterDataRemoveData(DataFilter* dataFilter);
    void filterDataRawTemperaturesDataRemove(DataFilter* dataFilter);
    void filterDataDynagageRemoveData(DataFilter* dataFilter);
    void filterData(DataFilter* dataFilter, QVector<QVector<double>>* series, QVector<QDateTime>* dateTimes);

    void calculateKValues();
    void calculateKValuesCurrentPeriod();
    void extractDataForKValueCalculation(QDateTime begin, QDateTime end, int position,
                                         QVector<double>* sOverA, QVector<double>* sMinusA,
                                         QVector<double>* a);
    void sortDataForKValueCalculation(QVector<double>* sOverA, QVector<double>* sMinusA, QVector<double>* a,
                                      int first, int last);
    void invertDataForKValueCalculation(QVector<double>* sOverA, QVector<double>* sMinusA,
                                        QVector<double>* a);
    KValueRegression doKValueRegression(QVector<double>* sOverA, QVector<double>* sMinusA,
                                        QVector<double>* a);
    void doKValueRegressionSubset(KValueRegression* result, int n);
    void calculateKValueAutomatic(KValue* kValue, QDateTime begin, QDateTime end, int position);
    void calculateKValueRegression(KValue* kValue, QDateTime begin, QDateTime end, int position);
    void calculateSMinusAPlusK_AMinusK();
    void calculateFluxDensity();

    void calculateRawVelocities();
    void calculateRawVelocitiesHrm();
    void calculateRawVelocitiesHrmX();
    void calculateRawVelocitiesHrmOld();
    void calculateRawVelocitiesMaxMax();
    void calculateRawVelocitiesChpm();
    void calculateRawVelocitiesTMax();
    double prePulseTemperature30SecAverage(QVector<double>* series, int first, int count);
    double prePulseTemperatureLast3SecAverage(QVector<double>* series, int first, int count);
    void prePulseTemperatureSlopeIntercept(QVector<double>* series, int first, int count, double* slope,
                                           double* intercept);
    void calculateCorrectedVelocities();

    void calculateDynagage();
    void calculateTdp();
    void calculateFlowRate();
    // Helpers of the stages above.
    void applyDataFilters(class Progress* progress);
    void removeMeasurements(const QVector<bool>& remove, bool rawSamples);
    void calculateKValuesOfPeriod(class Period* period, const QString& label);
    // Row n of a series becomes the mean of rows 0 .. n - 1, summed in row order.
    static void setMeanRow(QVector<QVector<double>>* series, int n);
    void calculateRawVelocitiesWith(int algorithm);
    // Work buffers of the K-value fits, kept between fits like the prefix sums.
    QVector<double> kValueWorkSOverA, kValueWorkSMinusA, kValueWorkA, kValueWorkSorted;
    QVector<QPair<double, int>> kValueWorkKeys;
    // --- end of calculation stages ---

    // Members, in the order of the store.
    Settings* settings = nullptr; // not owned
    QString errorString;
    int numPositions = 0;
    bool recalculationRequired = false;

    QVector<QDateTime> dateTimesAll;
    QVector<double> secondsTimeLineAll; // s from the first measurement of the file
    QVector<QDateTime> m_dateTimes;
    QVector<double> m_secondsTimeLine; // the whole-file seconds of the period's samples
    QList<QDate> datesAll;
    QList<QDate> dates;

    Series symmetricVoltAll; // never holds values
    Series m_symmetricVolt;
    Series symmetricDegreesAll; // degC
    Series m_symmetricDegrees;
    Series asymmetricVoltAll; // never holds values
    Series m_asymmetricVolt;
    Series asymmetricDegreesAll; // degC
    Series m_asymmetricDegrees;
    Series m_sMinusA;
    Series m_sOverA;
    Series sMinusAPlusK;
    Series aMinusK;
    Series m_fluxDensity; // [numPositions + 1][sample], last row the mean

    // Prefix sums of the K-value regression; kept by init().
    QVector<double> sumSOverA;
    QVector<double> sumSOverASquared;
    QVector<double> sumA;
    QVector<double> sumASquared;
    QVector<double> sumSOverATimesA;
    QVector<double> sumSMinusA;
    QVector<double> sumSMinusASquared;
    QVector<double> sumSOverATimesSMinusA;
    // How many of the summed rows, from the first, share the first row's s/a:
    // a fit of the first n rows needs more rows than that.
    int rowsSharingFirstSOverA = 0;

    QVector<QDateTime> rawTemperaturesDateTimesAll;
    QVector<double> rawTemperaturesSecondsTimeLineAll; // s from the first raw sample
    QVector<QDateTime> m_rawTemperaturesDateTimes;
    QVector<double> m_rawTemperaturesSecondsTimeLine;
    QVector<int> rawTemperaturesSampleCountsAll; // raw samples per entry of dateTimesAll; kept by init()
    QVector<int> rawTemperaturesSampleCounts;    // kept by init()
    Series rawTemperaturesDownstreamAll;         // [2][raw sample], degC
    Series m_rawTemperaturesDownstream;
    Series rawTemperaturesUpstreamAll;
    Series m_rawTemperaturesUpstream;

    Series rawVelocitiesAll; // cm/h
    Series m_rawVelocities;
    Series m_correctedVelocities; // [numPositions + 1][sample], last row the mean
    // [numPositions + 7][sample]: per-position rates, "Total", "Flow+", "Total+"
    // (cm3/h), then two hidden volume rows, "Cumulated", "Cumulated+" (cm3).
    Series m_flowRate;
    QList<QDate> flowRateDailyDates;     // kept by init()
    QVector<double> m_flowRateDaily;     // cm3 per day; kept by init()
    QVector<double> m_flowRateDailyPlus; // kept by init()

    Series dynagageChannelsAll; // [4][sample]: Ah, Bh, Ch (mV), Vin (V)
    Series dynagageChannels;
    QVector<double> m_pin;
    QVector<double> m_qv;
    QVector<double> m_ksh;
    QVector<double> m_kshInUse;
    QVector<double> m_qr;
    QVector<double> m_qf;
    QVector<double> m_dT;
    QVector<double> m_errorCodes;
    QVector<double> dynagageFlow; // g/h = cm3/h

    Series tdpDeltaTAll; // mV; kept by init()
    Series tdpDeltaT;    // kept by init()
    Series tdpDeltaTMax; // kept by init()

    QStringList additionalDataNames;
    Series additionalDataAll; // [column][sample]
    Series additionalData;

private:
    TimeLineClock m_clock;
    Series movingWindow(const Series& source) const;
    // Reads the file and runs the end steps; load() wraps it with init().
    bool loadFile();
    // Settings sizes and a period spanning the data, after every successful load.
    bool finishLoad();
};
