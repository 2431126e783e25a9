// The three reports: calculations, K-values and daily flows, each as the
// expected file for the sensor kinds and settings that change its content.
#include "CalculationsReport.h"
#include "DailyFlowsReport.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "ExportFixture.h"
#include "ExportText.h"
#include "KValuePeriod.h"
#include "KValuesReport.h"
#include "OneRowLastDay.h"
#include "Period.h"
#include "Preferences.h"
#include "TestMain.h"

#include <QtTest>

namespace
{
// The units live in the one Preferences instance and outlast a test, so init() has to set them
// back before the next one.
void setUnits(const QString& velocity, const QString& fluxDensity, const QString& flowRate,
              const QString& volume)
{
    Preferences* p = Preferences::instance();
    p->currentVelocityUnit = velocity;
    p->currentFluxDensityUnit = fluxDensity;
    p->currentFlowRateUnit = flowRate;
    p->currentVolumeUnit = volume;
}

void defaultUnits()
{
    setUnits("cm.h^-1", "cm^3.cm^-2.h^-1", "cm^3.h^-1", "cm^3");
}

// Rows 0 .. count-1 of a series, each row's samples (row + 1) * 10 + sample.
DataContainer::Series series(int rows, int samples, double scale = 1)
{
    // Without a scale row 0 holds 10, 11 and row 1 holds 20, 21; with 0.5 row 0 holds 5, 5.5. A
    // value in an expected file thus tells its series and sample, as long as a row has no more
    // than ten samples.
    DataContainer::Series s(rows);
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < samples; ++i)
            s[r] << ((r + 1) * 10 + i) * scale;
    return s;
}

// Days are those of April 2021, and their DOY is 90 + day, so 3 April is 93.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2021, 4, day), QTime(hour, minute));
}

// The periods must know as many positions as the settings, since K-values are looked up in a
// period by position index.
void addPeriod(ExportPair& pair)
{
    pair.settings.periods.add(at(3, 0), at(20, 0));
    pair.settings.periods.setNumPositions(pair.settings.numPositions);
}
} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each of its data rows, so the units one
    // test changes do not reach the next.
    void init() { defaultUnits(); }
    void locale();
    void calculationsHfdWithFilters();
    void calculationsHrmInAnotherUnit();
    void calculationsDynagage();
    void calculationsTdp();
    void calculationsWithoutRows();
    void kValues_data();
    void kValues();
    void kValuesOfADayWithoutAFit_data();
    void kValuesOfADayWithoutAFit();
    void dailyFlowsAfterUnitChange();
    void dailyFlowsOfDaysWithoutTotal();
    void proposedNames_data();
    void proposedNames();
};

// Declared first among the tests and therefore run first: under another locale this failure comes
// ahead of the many differences it causes in the expected texts.
void TestReports::locale()
{
    // The expected files below use this locale's short formats.
    QCOMPARE(ExportText::shortDatePattern(), QString("dd/MM/yyyy"));
    QCOMPARE(ExportText::shortTimePattern(), QString("HH:mm"));
}

void TestReports::calculationsHfdWithFilters()
{
    ExportPair pair(SensorKind::Hfd, "HFD 1", 3);
    pair.settings.thermocoupleDistance = 1;
    // Position indices run from the inside out: with a first depth of 0.5 and a distance of 1,
    // index 2 lies at 0.5 cm (outer), index 1 at 1.5 cm and index 0 at 2.5 cm (inner).
    pair.settings.firstThermocoupleDepth = 0.5;
    // 10 pi cm would mean a diameter of 10 cm, yet the expected text keeps a stem diameter of 2
    // and a xylem radius of 1: the report does not work them out from this circumference.
    pair.settings.stemCircumference = 31.41592653589793;
    pair.settings.barkThickness = 0.5;
    // The expected text for 7 is "Linear decrease", the same as in the reports that leave this
    // setting alone.
    pair.settings.beyondLastThermistor = 7;
    auto* interpolate =
        new DataFilterTimeInterpolate(at(4, 10), at(4, 11, 30), DataFilterTimeInterpolate::AboveOrEqual);
    // Written as depths in list order: indices 1 and 2 become "1.5 cm 0.5 cm (outer)".
    interpolate->positionIndices = {1, 2};
    interpolate->aboveValue = 3;
    // With All there is no limit to name, so the filter's line ends after "Remove data,".
    auto* remove = new DataFilterRemoveData(at(5, 0), at(6, 0), DataFilterRemoveData::All);
    auto* position = new DataFilterPositionInterpolate();
    position->beginDateTime = at(7, 1);
    position->endDateTime = at(7, 2);
    // The expected line keeps the label and leaves its value empty, "Position: ,".
    position->positionIndex = 9; // a position the sensor does not have
    pair.settings.dataFilters = {interpolate, remove};
    auto* transform = new DataFilterLinearTransform();
    transform->beginDateTime = at(8, 1);
    transform->endDateTime = at(8, 2);
    transform->positionIndices = {0};
    transform->offset = 0.25;
    transform->multiplier = 2;
    // The filter of 8 April stands before that of 7 April, and the expected text keeps them so:
    // filters are written in list order, not by time.
    pair.settings.dataFiltersAsymmetric = {transform, position};
    pair.data.m_dateTimes = {at(3, 10), at(3, 10, 10)};
    // Four series for three positions: one for each position and then the mean, here 40 and 41.
    pair.data.m_fluxDensity = series(4, 2);
    // Ten series for three positions. Indices 0 to 2 are the positions, 3 the total, 4 and 5 the
    // two "+" columns, 8 and 9 the cumulated ones. The values of 6 and 7, which would be 35 and
    // 40, appear in no column.
    pair.data.m_flowRate = series(10, 2, 0.5);
    CalculationsReport csv(&pair.settings, &pair.data);
    // The program line contains the current date, so the comparison uses a placeholder for it.
    QCOMPARE(writtenText(csv),
             QString("<program line>\n"
                     "\n"
                     "Wood properties:\n"
                     "Stem diameter (cm),2\n"
                     "Bark thickness (cm),0.5\n"
                     "Xylem radius (cm),1\n"
                     "Sapwood depth (cm),1\n"
                     "Beyond last thermistor,Linear decrease\n"
                     "Advanced thermal diffusivity,No\n"
                     "Thermal diffusivity (cm^2.s^-1),0.0025\n"
                     "Sensor properties:\n"
                     "Axial distance (cm),1.5\n"
                     "Tangential distance (cm),0.5\n"
                     "Thermistor distance (cm),1\n"
                     "First thermistor depth (cm),0.5\n"
                     "\n"
                     "Symmetric data filters:\n"
                     "Begin: 04/04/2021 10:00,End: 04/04/2021 11:30,Time interpolate,Positions: 1.5 cm 0.5 "
                     "cm (outer),Above: 3,\n"
                     "Begin: 05/04/2021 00:00,End: 06/04/2021 00:00,Remove data,\n"
                     "\n"
                     "Asymmetric data filters:\n"
                     "Begin: 08/04/2021 01:00,End: 08/04/2021 02:00,Linear transform,Offset: "
                     "0.25,Multiplier: 2,Positions: 2.5 cm (inner),\n"
                     "Begin: 07/04/2021 01:00,End: 07/04/2021 02:00,Position interpolate,Position: ,\n"
                     "\n"
                     "Date Time,DOY,FluxDensity(2.5 cm (inner)),FluxDensity(1.5 cm),FluxDensity(0.5 cm "
                     "(outer)),MeanFluxDensity,FlowRate(2.5 cm (inner)),FlowRate(1.5 cm),FlowRate(0.5 cm "
                     "(outer)),TotalFlowRate,FlowRate+,TotalFlowRate+,Cumulated,Cumulated+,\n"
                     "dd/MM/yyyy "
                     "HH:mm,DOY,cm^3.cm^-2.h^-1,cm^3.cm^-2.h^-1,cm^3.cm^-2.h^-1,cm^3.cm^-2.h^-1,cm^3.h^-1,cm^"
                     "3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3,cm^3,\n"
                     "03/04/2021 10:00,93,10,20,30,40,5,10,15,20,25,30,45,50,\n"
                     "03/04/2021 10:10,93,11,21,31,41,5.5,10.5,15.5,20.5,25.5,30.5,45.5,50.5,\n"));
}

void TestReports::calculationsHrmInAnotherUnit()
{
    // The data stays in cm, cm^3 and hours, and the report converts as it writes: 600 cm/h becomes
    // 10 cm/min, 10 cm^3/h becomes 240 cm^3/day, and 80 cm^3 becomes 0.08 dm^3.
    setUnits("cm.min^-1", "cm^3.cm^-2.s^-1", "cm^3.day^-1", "dm^3");
    ExportPair pair(SensorKind::HrmVelocities, "", 2);
    // With the diameter taken from a file, one line with path and column, joined by "@", replaces
    // both the stem diameter and the xylem radius.
    pair.settings.dimensionsType = DimensionsType::FromFile;
    pair.settings.stemDiameterFromFilePath = QStringList{"/data/d.txt", "Diameter"};
    pair.settings.woundCorrectionFactor = 1.7283;
    auto* remove = new DataFilterRemoveData(at(4, 10), at(4, 11), DataFilterRemoveData::BelowOrEqual);
    remove->belowValue = 6; // cm/h: 0.1 cm/min
    pair.settings.dataFilters = {remove};
    pair.data.m_dateTimes = {at(3, 10)};
    // The scale of 60 makes up for the change from hours to minutes, so the velocities come out as
    // the plain 10, 20 and 30.
    pair.data.m_correctedVelocities = series(3, 1, 60);
    // Nine series for two positions, laid out as in the test above: positions, total, two "+"
    // series, two that are not written, and the cumulated pair with 80 and 90.
    pair.data.m_flowRate = series(9, 1);
    CalculationsReport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv),
             QString("<program line>\n"
                     "\n"
                     "Wood properties:\n"
                     "Stem diameter from file,/data/d.txt@Diameter\n"
                     "Bark thickness (cm),0\n"
                     "Sapwood depth (cm),1\n"
                     "Beyond last thermistor,Linear decrease\n"
                     "Advanced thermal diffusivity,No\n"
                     "Thermal diffusivity (cm^2.s^-1),0.0025\n"
                     "Sapwood fresh weight (g),1\n"
                     "Sapwood dry weight (g),0.5\n"
                     "Sapwood fresh volume (cm^3),1\n"
                     "Sensor properties:\n"
                     "Probe spacing (cm),0.5\n"
                     "Thermistor distance (cm),1.5\n"
                     "First thermistor depth (cm),0.75\n"
                     "Wound diameter (cm),0.18\n"
                     "Calculation coefficients:\n"
                     "Wound correction factor (-),1.7283\n"
                     "Vs correction factor (-),0\n"
                     "\n"
                     "Downstream data filters:\n"
                     "Begin: 04/04/2021 10:00,End: 04/04/2021 11:00,Remove data,Below: 0.1,\n"
                     "\n"
                     "Upstream data filters:\n"
                     "\n"
                     "Date Time,DOY,SapVelocity(2.25 cm (inner)),SapVelocity(0.75 cm "
                     "(outer)),MeanSapVelocity,FlowRate(2.25 cm (inner)),FlowRate(0.75 cm "
                     "(outer)),TotalFlowRate,FlowRate+,TotalFlowRate+,Cumulated,Cumulated+,\n"
                     "dd/MM/yyyy "
                     "HH:mm,DOY,cm.min^-1,cm.min^-1,cm.min^-1,cm^3.day^-1,cm^3.day^-1,cm^3.day^-1,cm^3.day^-"
                     "1,cm^3.day^-1,dm^3,dm^3,\n"
                     "03/04/2021 10:00,93,10,20,30,240,480,720,960,1200,0.08,0.09,\n"));
}

void TestReports::calculationsDynagage()
{
    ExportPair pair(SensorKind::Dynagage, "Gauge", 1);
    pair.settings.dynagageKst = 0.42;
    pair.settings.dynagageR = 40;
    pair.settings.dynagageDx = 4;
    pair.settings.dynagageKshInitial = 0.8;
    auto* transform = new DataFilterLinearTransform();
    transform->beginDateTime = at(8, 1);
    transform->endDateTime = at(8, 2);
    // Three indices, but only two names in the expected "Positions: Vin Ah ": an index without a
    // name is passed over and leaves no mark.
    transform->positionIndices = {3, 0, 7};
    pair.settings.dataFilters = {transform};
    pair.data.m_dateTimes = {at(3, 10)};
    // Seven of the eight series are used, in the order of the report's columns from Pin to dT.
    // Their values 10 to 70 would show two columns that had changed places.
    const DataContainer::Series eight = series(8, 1);
    pair.data.m_pin = eight[0];
    pair.data.m_qv = eight[1];
    pair.data.m_ksh = eight[2];
    pair.data.m_kshInUse = eight[3];
    pair.data.m_qr = eight[4];
    pair.data.m_qf = eight[5];
    pair.data.m_dT = eight[6];
    // Written as a whole number, and its unit field stays empty, which gives the two commas after
    // "K" in the unit row.
    pair.data.m_errorCodes = {2};
    // The scale of 0.1 gives 1 to 8. For one position the flow columns are 1, 2, 3 and 4, then 7
    // and 8 for the cumulated pair; 5 and 6 are not written.
    pair.data.m_flowRate = series(8, 1, 0.1);
    CalculationsReport csv(&pair.settings, &pair.data);
    QCOMPARE(
        writtenText(csv),
        QString("<program line>\n"
                "\n"
                "Wood properties:\n"
                "Stem diameter (cm),2\n"
                "Bark thickness (cm),0\n"
                "Xylem radius (cm),1\n"
                "Thermal conductivity (Kst) (W.m^-1.K^-1),0.42\n"
                "Sensor properties:\n"
                "Heater resistance (R) (Ohm),40\n"
                "Thermocouple spacing (dX) (mm),4\n"
                "Initial Ksh (W.mV^-1),0.8\n"
                "Ksh interval start hour (in 24h period),4\n"
                "Ksh interval stop hour (in 24h period),5.5\n"
                "\n"
                "Data filters:\n"
                "Begin: 08/04/2021 01:00,End: 08/04/2021 02:00,Linear transform,Offset: 0,Multiplier: "
                "1,Positions: Vin Ah ,\n"
                "\n"
                "Date Time,DOY,Pin,Qv,Ksh,KshInUse,Qr,Qf,dT,ErrorCode,FlowRate(0.5 "
                "cm),TotalFlowRate,FlowRate+,TotalFlowRate+,Cumulated,Cumulated+,\n"
                "dd/MM/yyyy "
                "HH:mm,DOY,W,W,W.mV^-1,W.mV^-1,W,W,K,,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3,cm^3,\n"
                "03/04/2021 10:00,93,10,20,30,40,50,60,70,2,1,2,3,4,7,8,\n"));
}

void TestReports::calculationsTdp()
{
    ExportPair pair(SensorKind::Tdp, "T9", 2);
    pair.settings.beyondLastThermistor = BeyondLastThermistor::HoldValue;
    // One minute before midnight: the row must still carry 3 April and DOY 93.
    pair.data.m_dateTimes = {at(3, 23, 59)};
    // One series for each position and no mean, unlike the flux densities on the next line, which
    // have a third series for it.
    pair.data.tdpDeltaTMax = series(2, 1);
    pair.data.m_fluxDensity = series(3, 1, 0.001);
    pair.data.m_flowRate = series(9, 1);
    CalculationsReport csv(&pair.settings, &pair.data);
    QCOMPARE(
        writtenText(csv),
        QString(
            "<program line>\n"
            "\n"
            "Wood properties:\n"
            "Stem diameter (cm),2\n"
            "Bark thickness (cm),0\n"
            "Xylem radius (cm),1\n"
            "Sapwood depth (cm),1\n"
            "Beyond last thermistor,Hold value\n"
            "Sensor properties:\n"
            "First thermistor depth (cm),0.15\n"
            "Thermistor distance (cm),0.5\n"
            "Granier scaling coefficient (cm^3.cm^-2.s^-1),0.0119\n"
            "Granier power coefficient (-),1.231\n"
            "\n"
            "Data filters:\n"
            "\n"
            "Date Time,DOY,dTmax(0.65 cm (inner)),dTmax(0.15 cm (outer)),FluxDensity(0.65 cm "
            "(inner)),FluxDensity(0.15 cm (outer)),MeanFluxDensity,FlowRate(0.65 cm (inner)),FlowRate(0.15 "
            "cm (outer)),TotalFlowRate,FlowRate+,TotalFlowRate+,Cumulated,Cumulated+,\n"
            "dd/MM/yyyy "
            "HH:mm,DOY,mV,mV,cm^3.cm^-2.h^-1,cm^3.cm^-2.h^-1,cm^3.cm^-2.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,"
            "cm^3.h^-1,cm^3.h^-1,cm^3,cm^3,\n"
            "03/04/2021 23:59,93,10,20,0.01,0.02,0.03,10,20,30,40,50,80,90,\n"));
}

void TestReports::calculationsWithoutRows()
{
    ExportPair pair(SensorKind::HrmVelocities, "V", 2);
    // With the advanced setting the report writes "Yes" and takes the calculated 0.00234 in place
    // of the 0.0025 that the other reports show.
    pair.settings.thermalDiffusivityAdvanced = true;
    pair.settings.calculatedThermalDiffusivity = 0.00234;
    // No times and no series are set, so the report must not reach into the empty containers. The
    // heading and unit rows are expected all the same, as are the titles of both empty filter
    // lists.
    CalculationsReport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv),
             QString("<program line>\n"
                     "\n"
                     "Wood properties:\n"
                     "Stem diameter (cm),2\n"
                     "Bark thickness (cm),0\n"
                     "Xylem radius (cm),1\n"
                     "Sapwood depth (cm),1\n"
                     "Beyond last thermistor,Linear decrease\n"
                     "Advanced thermal diffusivity,Yes\n"
                     "Thermal diffusivity (cm^2.s^-1),0.00234\n"
                     "Sapwood fresh weight (g),1\n"
                     "Sapwood dry weight (g),0.5\n"
                     "Sapwood fresh volume (cm^3),1\n"
                     "Sensor properties:\n"
                     "Probe spacing (cm),0.5\n"
                     "Thermistor distance (cm),1.5\n"
                     "First thermistor depth (cm),0.75\n"
                     "Wound diameter (cm),0.18\n"
                     "Calculation coefficients:\n"
                     "Wound correction factor (-),0\n"
                     "Vs correction factor (-),0\n"
                     "\n"
                     "Downstream data filters:\n"
                     "\n"
                     "Upstream data filters:\n"
                     "\n"
                     "Date Time,DOY,SapVelocity(2.25 cm (inner)),SapVelocity(0.75 cm "
                     "(outer)),MeanSapVelocity,FlowRate(2.25 cm (inner)),FlowRate(0.75 cm "
                     "(outer)),TotalFlowRate,FlowRate+,TotalFlowRate+,Cumulated,Cumulated+,\n"
                     "dd/MM/yyyy "
                     "HH:mm,DOY,cm.h^-1,cm.h^-1,cm.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^3.h^-1,cm^"
                     "3,cm^3,\n"));
}

void TestReports::kValues_data()
{
    QTest::addColumn<int>("basis");
    QTest::addColumn<QString>("expected");
    QTest::newRow("entire period: the same values every day")
        << int(KValuesBasis::EntirePeriod)
        << QString("<program line>\n"
                   "Date,DOY,K-value(1.5 cm (inner)),K-value(0.5 cm (outer)),\n"
                   "dd/MM/yyyy,DOY,DegC,DegC,\n"
                   "03/04/2021,93,1.5,2.25,\n"
                   "04/04/2021,94,1.5,2.25,\n"
                   "05/04/2021,95,1.5,2.25,\n");
    // The row of 3 April ends after the DOY, with no empty fields for the positions. A day that
    // has a window but no fit is written differently; see kValuesOfADayWithoutAFit.
    QTest::newRow("moving window: the window ending that day, none for the first")
        << int(KValuesBasis::MovingWindow)
        << QString("<program line>\n"
                   "Date,DOY,K-value(1.5 cm (inner)),K-value(0.5 cm (outer)),\n"
                   "dd/MM/yyyy,DOY,DegC,DegC,\n"
                   "03/04/2021,93,\n"
                   "04/04/2021,94,0.4,4,\n"
                   "05/04/2021,95,0.5,5,\n");
}

void TestReports::kValues()
{
    QFETCH(int, basis);
    QFETCH(QString, expected);
    ExportPair pair(SensorKind::Hfd, "", 2);
    addPeriod(pair);
    // The period that addPeriod has just added; without one there would be nothing to set K-values
    // on.
    Period* period = pair.settings.periods.current();
    period->setNumPositions(2);
    period->kValuesBasedOn = basis;
    period->kValue(0)->automatic.kValueAverage = 1.5;
    // The type decides which value is written: this position gives its manual 2.25, while the
    // first keeps its default type and gives the automatic 1.5.
    period->kValue(1)->type = KValueType::Manual;
    period->kValue(1)->manualValue = 2.25;
    // The window size must equal the key under which the windows are stored below, or the report
    // would not find them.
    period->setKValuesWindowSize(3);
    QList<KValuePeriod> window;
    // Two windows of three days, 2 to 4 April and 3 to 5 April. The report matches a day with the
    // window that ends on it, so 3 April has none.
    for (int day = 4; day <= 5; ++day) {
        KValuePeriod entry(3, QDate(2021, 4, day - 2), QDate(2021, 4, day));
        entry.setNumPositions(2);
        // Inside a window its own types count, not those of the period: the first position gives
        // the regression value, 0.4 for day 4, and the second its automatic 4, although the period
        // has the manual 2.25 there.
        entry.kValue(0)->type = KValueType::FromRegression;
        entry.kValue(0)->regression.kValueAverage = day / 10.0;
        entry.kValue(1)->automatic.kValueAverage = day;
        window << entry;
    }
    // Set for both data rows. With the entire period as basis these windows must have no effect,
    // which the constant 1.5 and 2.25 show.
    period->kValuePeriods[3] = window;
    pair.data.dates = {QDate(2021, 4, 3), QDate(2021, 4, 4), QDate(2021, 4, 5)};
    KValuesReport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv), expected);
}

// A day whose rows give no fit of its K-value type has empty fields, never
// 0 or "nan", where 1 June has its K-values.
void TestReports::kValuesOfADayWithoutAFit_data()
{
    addDaysWithoutFit();
}

void TestReports::kValuesOfADayWithoutAFit()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    SensorFixture sensor(SensorKind::Hfd, 3, 1);
    // Returns the day that was left without a fit, whose row is then found through its place among
    // the dates.
    const QDate odd = fitWithADayWithoutFit(&sensor, type, DayWithoutFit(kind));
    KValuesReport csv(&sensor.settings, &sensor.data);
    const QStringList lines = writtenText(csv).split('\n', Qt::SkipEmptyParts);
    // Three lines stand before the data: program line, headings and units. SkipEmptyParts drops
    // the empty part after the last line break, which would otherwise count as a line.
    QCOMPARE(lines.size(), 3 + sensor.data.dates.size());
    // Four commas: one ends the DOY and three end the empty fields of the three positions.
    QCOMPARE(lines.at(3 + sensor.data.dates.indexOf(odd)),
             ExportText::shortDate(odd) + ',' + QString::number(odd.dayOfYear()) + ",,,,");
    const QStringList first = lines.at(3).split(',');
    // Date, DOY and three K-values make five fields; the sixth is the empty one after the closing
    // comma.
    QCOMPARE(first.size(), 6);
    for (int p = 0; p < 3; ++p) {
        bool number = false;
        QVERIFY2(first.at(2 + p).toDouble(&number) > 0.0 && number, qPrintable(lines.at(3)));
    }
}

void TestReports::dailyFlowsAfterUnitChange()
{
    ExportPair pair(SensorKind::Tdp, "", 2);
    pair.data.flowRateDailyDates = {QDate(2021, 4, 3), QDate(2021, 4, 4)};
    pair.data.m_flowRateDaily = {1500, 2500};
    pair.data.m_flowRateDailyPlus = {1750, 2750.5};
    // The unit changes after the totals are stored, and they are not touched: 1500 cm^3 is divided
    // by 1000 while writing and gives 1.5 dm^3, and 2750.5 gives 2.7505.
    setUnits("cm.h^-1", "cm^3.cm^-2.h^-1", "cm^3.h^-1", "dm^3");
    DailyFlowsReport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv),
             QString("<program line>\nDate,DOY,DailyFlow,DailyFlowPlus,\ndd/MM/yyyy,DOY,dm^3,dm^3,\n"
                     "03/04/2021,93,1.5,1.75,\n04/04/2021,94,2.5,2.7505,\n"));
}

// A day the record does not cover has empty fields, not "nan"; a negative
// zero (a night's reverse flow rounding away) is written "0".
void TestReports::dailyFlowsOfDaysWithoutTotal()
{
    ExportPair pair(SensorKind::Hfd, "H", 1);
    // The three lists belong together by index, so the day without a total keeps its place and its
    // row still has date and DOY.
    pair.data.flowRateDailyDates = {QDate(2021, 4, 3), QDate(2021, 4, 4), QDate(2021, 4, 5)};
    pair.data.m_flowRateDaily = {1500, qQNaN(), -0.0};
    pair.data.m_flowRateDailyPlus = {1750, qQNaN(), -0.0};
    DailyFlowsReport csv(&pair.settings, &pair.data);
    QCOMPARE(writtenText(csv),
             QString("<program line>\nDate,DOY,DailyFlow,DailyFlowPlus,\ndd/MM/yyyy,DOY,cm^3,cm^3,\n"
                     "03/04/2021,93,1500,1750,\n04/04/2021,94,,,\n05/04/2021,95,0,0,\n"));
}

void TestReports::proposedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("infix");
    QTest::addColumn<QString>("expected");

    // The stored name is used even when empty, so the file name begins with the infix.
    QTest::newRow("stored name, empty") << "" << int(ExportWords::StoredName) << "_Signals_"
                                        << "/exports/_Signals_03-04-2021_20-04-2021.csv";
    QTest::newRow("placeholder for an empty name")
        << "" << int(ExportWords::NameOrPlaceholder) << "_K-values_"
        << "/exports/UnknownSensor_K-values_03-04-2021_20-04-2021.csv";
    QTest::newRow("name kept") << "Meter 12 (SN123)" << int(ExportWords::StoredName) << "_Calculations_"
                               << "/exports/Meter 12 (SN123)_Calculations_03-04-2021_20-04-2021.csv";
    // Slash and backslash both become "-"; kept as they are, "a/" would name a folder below
    // "/exports".
    QTest::newRow("separators stay in the folder")
        << "a/b\\c" << int(ExportWords::StoredName) << "_DailyFlows_"
        << "/exports/a-b-c_DailyFlows_03-04-2021_20-04-2021.csv";
}

void TestReports::proposedNames()
{
    QFETCH(QString, name);
    QFETCH(int, rule);
    QFETCH(QString, infix);
    QFETCH(QString, expected);
    ExportWords words;
    words.infix = infix;
    // The rule travels through the data table as an int, since QFETCH needs a type known to Qt's
    // meta-type system, and is turned back here.
    words.nameRule = ExportWords::NameRule(rule);
    // The times of day, 10:00 and 18:00, do not show in the expected names; only the two dates do,
    // written with "-" because "/" would split the path.
    Period period(at(3, 10), at(20, 18));
    QCOMPARE(ExportText::proposedPath("/exports", name, words, &period), expected);
}

CORVANE_TEST_MAIN(TestReports)
#include "tsx_reports.moc"
