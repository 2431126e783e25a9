/*
 * Tests the units and defaults held by the one shared Preferences object, and how a PlotProperties
 * takes defaults from it and is written to and read from XML. Unit names and multipliers sit in
 * parallel lists, which are checked once against factors worked out from each name and once
 * against a table of rows. Tests change the shared object and the global date format directly, so
 * init and cleanup restore them around each test function. The XML tests either compare the text
 * from stream(), parse that text into a second object, or parse a literal element.
 */
#include "Globals.h"
#include "PlotProperties.h"
#include "Preferences.h"
#include "TestMain.h"

#include <QBuffer>
#include <QLocale>

namespace
{

// Hands the text to parse() as UTF-8 bytes through an in-memory device and returns its result. The
// buffer must be opened before the call, because a closed QIODevice cannot be read.
bool parseText(Xml& object, const QString& text)
{
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return object.parse(&buffer);
}

// Each unit's factor from the internal unit, worked out here from the unit
// itself rather than copied from the program's table.
double expectedMultiplier(QString unit)
{
    // The factors of the parts are multiplied: "kg.day^-1" gives 0.001 * 24 = 0.024, and "m.s^-1"
    // gives 0.01 / 3600. Times stand in the denominator, so a longer time unit gives a larger
    // number: 1 cm per hour is 24 cm per day.
    const QStringList factors = unit.split('.');
    double m = 1.0;
    for (const QString& factor : factors) {
        // Cuts off the exponent. A part without a caret comes back whole, so "kg" and "day^-1"
        // both yield their bare name.
        const QString base = factor.section('^', 0, 0);
        const bool per = factor.contains("^-");
        double f = 1.0; // hours per time unit, or the numerator's factor
        if (base == "s")
            f = 1.0 / 3600.0;
        else if (base == "min")
            f = 1.0 / 60.0;
        else if (base == "day")
            f = 24.0;
        else if (base == "m" && !per)
            f = 0.01; // velocity numerator: cm -> m
        else if (base == "kg" || base == "l" || base == "dm" || base == "mm")
            f = 0.001;
        // cm^3, g, ml, h and the area cm^-2 keep 1
        m *= f;
    }
    return m;
}

} // namespace

// The tests work on the program-wide Preferences instance and not on a copy, so a setting left
// changed by one test would be seen by the next.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. twoDigitYearsMapTo1950To2049 sets another
    // date format, and without this reset the tests after it would read and write dates in that
    // format.
    void init()
    {
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }
    // Runs after each test, also when a failed check has left the function early. It resets the
    // three settings that the tests here assign; a test that assigns another one has to add it
    // here.
    void cleanup()
    {
        Preferences* p = Preferences::instance();
        p->currentVelocityUnit = p->velocityUnits.first();
        p->currentFlowRateUnit = p->flowRateUnits.first();
        p->graphTitleFontSize = 12;
    }

    // Expects the state before any change: each current unit is an internal one, so all
    // multipliers are 1. The list sizes make an added or dropped unit show up here.
    void freshObject()
    {
        Preferences* p = Preferences::instance();
        // instance() returns the address of the static member itself, so both ways of access reach
        // the same object.
        QCOMPARE(&Preferences::s_instance, p);
        QCOMPARE(p->velocityMultiplier(), 1.0);
        QCOMPARE(p->fluxDensityMultiplier(), 1.0);
        QCOMPARE(p->flowRateMultiplier(), 1.0);
        QCOMPARE(p->volumeMultiplier(), 1.0);
        QCOMPARE(p->velocityUnit(), QString::fromUtf8("cm h‾¹"));
        QCOMPARE(p->velocityUnits.size(), 8);
        QCOMPARE(p->fluxDensityUnits.size(), 12);
        QCOMPARE(p->flowRateUnits.size(), 24);
        QCOMPARE(p->volumeUnits.size(), 7);
        QCOMPARE(QList<int>({p->graphTitleFontSize, p->xAxisTitleFontSize, p->xAxisLabelsFontSize,
                             p->firstYAxisTitleFontSize, p->firstYAxisLabelsFontSize,
                             p->secondYAxisTitleFontSize, p->secondYAxisLabelsFontSize}),
                 QList<int>({12, 11, 10, 11, 10, 11, 10}));
    }

    void everyMultiplierMatchesItsUnit()
    {
        Preferences* p = Preferences::instance();
        const QList<QPair<QStringList, QList<double>>> tables = {
            {p->velocityUnits, p->velocityMultipliers},
            {p->fluxDensityUnits, p->fluxDensityMultipliers},
            {p->flowRateUnits, p->flowRateMultipliers},
            {p->volumeUnits, p->volumeMultipliers}};
        for (const auto& table : tables) {
            // Ends the test on unequal lengths before the loop calls at(i) on the second list,
            // which does not accept an index past its end.
            QCOMPARE(table.first.size(), table.second.size());
            // The comparison is relative, because a product such as 0.01 * (1 / 3600) and the
            // fraction 1 / 360000 may differ in their last bits.
            for (int i = 0; i < table.first.size(); ++i)
                QVERIFY2(qFuzzyCompare(table.second.at(i), expectedMultiplier(table.first.at(i))),
                         qPrintable(table.first.at(i)));
        }
    }

    // Every row of the four unit lists in its place, with the double nearest
    // to its multiplier: a fraction divided here, a decimal as written.
    void unitTables_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("unit");
        // The multiplier is split into numerator and denominator so that a value like 1 / 3600
        // need not be written as a rounded decimal.
        QTest::addColumn<double>("numerator");
        QTest::addColumn<double>("denominator");
        QTest::newRow("velocity 0") << "velocity" << 0 << "cm.h^-1" << 1.0 << 1.0;
        QTest::newRow("velocity 1") << "velocity" << 1 << "cm.s^-1" << 1.0 << 3600.0;
        QTest::newRow("velocity 2") << "velocity" << 2 << "cm.min^-1" << 1.0 << 60.0;
        QTest::newRow("velocity 3") << "velocity" << 3 << "cm.day^-1" << 24.0 << 1.0;
        QTest::newRow("velocity 4") << "velocity" << 4 << "m.h^-1" << 0.01 << 1.0;
        // 1 m per second is 100 * 3600 = 360000 cm per hour, hence the divisor.
        QTest::newRow("velocity 5") << "velocity" << 5 << "m.s^-1" << 1.0 << 360000.0;
        QTest::newRow("velocity 6") << "velocity" << 6 << "m.min^-1" << 1.0 << 6000.0;
        QTest::newRow("velocity 7") << "velocity" << 7 << "m.day^-1" << 0.24 << 1.0;
        // cm^3, g and ml count as equal amounts, so the time unit alone sets the factor: rows 0, 4
        // and 8 agree, and so do 1, 5 and 9.
        QTest::newRow("flux density 0") << "flux density" << 0 << "cm^3.cm^-2.h^-1" << 1.0 << 1.0;
        QTest::newRow("flux density 1") << "flux density" << 1 << "cm^3.cm^-2.s^-1" << 1.0 << 3600.0;
        QTest::newRow("flux density 2") << "flux density" << 2 << "cm^3.cm^-2.min^-1" << 1.0 << 60.0;
        QTest::newRow("flux density 3") << "flux density" << 3 << "cm^3.cm^-2.day^-1" << 24.0 << 1.0;
        QTest::newRow("flux density 4") << "flux density" << 4 << "g.cm^-2.h^-1" << 1.0 << 1.0;
        QTest::newRow("flux density 5") << "flux density" << 5 << "g.cm^-2.s^-1" << 1.0 << 3600.0;
        QTest::newRow("flux density 6") << "flux density" << 6 << "g.cm^-2.min^-1" << 1.0 << 60.0;
        QTest::newRow("flux density 7") << "flux density" << 7 << "g.cm^-2.day^-1" << 24.0 << 1.0;
        QTest::newRow("flux density 8") << "flux density" << 8 << "ml.cm^-2.h^-1" << 1.0 << 1.0;
        QTest::newRow("flux density 9") << "flux density" << 9 << "ml.cm^-2.s^-1" << 1.0 << 3600.0;
        QTest::newRow("flux density 10") << "flux density" << 10 << "ml.cm^-2.min^-1" << 1.0 << 60.0;
        QTest::newRow("flux density 11") << "flux density" << 11 << "ml.cm^-2.day^-1" << 24.0 << 1.0;
        QTest::newRow("flow rate 0") << "flow rate" << 0 << "cm^3.h^-1" << 1.0 << 1.0;
        QTest::newRow("flow rate 1") << "flow rate" << 1 << "cm^3.s^-1" << 1.0 << 3600.0;
        QTest::newRow("flow rate 2") << "flow rate" << 2 << "cm^3.min^-1" << 1.0 << 60.0;
        QTest::newRow("flow rate 3") << "flow rate" << 3 << "cm^3.day^-1" << 24.0 << 1.0;
        QTest::newRow("flow rate 4") << "flow rate" << 4 << "g.h^-1" << 1.0 << 1.0;
        QTest::newRow("flow rate 5") << "flow rate" << 5 << "g.s^-1" << 1.0 << 3600.0;
        QTest::newRow("flow rate 6") << "flow rate" << 6 << "g.min^-1" << 1.0 << 60.0;
        QTest::newRow("flow rate 7") << "flow rate" << 7 << "g.day^-1" << 24.0 << 1.0;
        // kg, l and mm all scale by a thousandth. Per day that makes 0.001 * 24 = 0.024, and per
        // second 1 / (1000 * 3600).
        QTest::newRow("flow rate 8") << "flow rate" << 8 << "kg.h^-1" << 0.001 << 1.0;
        QTest::newRow("flow rate 9") << "flow rate" << 9 << "kg.s^-1" << 1.0 << 3600000.0;
        QTest::newRow("flow rate 10") << "flow rate" << 10 << "kg.min^-1" << 1.0 << 60000.0;
        QTest::newRow("flow rate 11") << "flow rate" << 11 << "kg.day^-1" << 0.024 << 1.0;
        QTest::newRow("flow rate 12") << "flow rate" << 12 << "ml.h^-1" << 1.0 << 1.0;
        QTest::newRow("flow rate 13") << "flow rate" << 13 << "ml.s^-1" << 1.0 << 3600.0;
        QTest::newRow("flow rate 14") << "flow rate" << 14 << "ml.min^-1" << 1.0 << 60.0;
        QTest::newRow("flow rate 15") << "flow rate" << 15 << "ml.day^-1" << 24.0 << 1.0;
        QTest::newRow("flow rate 16") << "flow rate" << 16 << "l.h^-1" << 0.001 << 1.0;
        QTest::newRow("flow rate 17") << "flow rate" << 17 << "l.s^-1" << 1.0 << 3600000.0;
        QTest::newRow("flow rate 18") << "flow rate" << 18 << "l.min^-1" << 1.0 << 60000.0;
        QTest::newRow("flow rate 19") << "flow rate" << 19 << "l.day^-1" << 0.024 << 1.0;
        QTest::newRow("flow rate 20") << "flow rate" << 20 << "mm.h^-1" << 0.001 << 1.0;
        QTest::newRow("flow rate 21") << "flow rate" << 21 << "mm.s^-1" << 1.0 << 3600000.0;
        QTest::newRow("flow rate 22") << "flow rate" << 22 << "mm.min^-1" << 1.0 << 60000.0;
        QTest::newRow("flow rate 23") << "flow rate" << 23 << "mm.day^-1" << 0.024 << 1.0;
        // Volumes have no time part, so their factors are only 1 and 0.001.
        QTest::newRow("volume 0") << "volume" << 0 << "cm^3" << 1.0 << 1.0;
        QTest::newRow("volume 1") << "volume" << 1 << "dm^3" << 0.001 << 1.0;
        QTest::newRow("volume 2") << "volume" << 2 << "g" << 1.0 << 1.0;
        QTest::newRow("volume 3") << "volume" << 3 << "kg" << 0.001 << 1.0;
        QTest::newRow("volume 4") << "volume" << 4 << "ml" << 1.0 << 1.0;
        QTest::newRow("volume 5") << "volume" << 5 << "l" << 0.001 << 1.0;
        QTest::newRow("volume 6") << "volume" << 6 << "mm" << 0.001 << 1.0;
    }
    void unitTables()
    {
        QFETCH(QString, quantity);
        QFETCH(int, row);
        QFETCH(QString, unit);
        QFETCH(double, numerator);
        QFETCH(double, denominator);
        Preferences* p = Preferences::instance();
        const QMap<QString, QPair<QStringList, QList<double>>> tables{
            {"velocity", {p->velocityUnits, p->velocityMultipliers}},
            {"flux density", {p->fluxDensityUnits, p->fluxDensityMultipliers}},
            {"flow rate", {p->flowRateUnits, p->flowRateMultipliers}},
            {"volume", {p->volumeUnits, p->volumeMultipliers}}};
        // value() returns a temporary, and binding it to a const reference keeps it alive to the
        // end of the function.
        const auto& table = tables.value(quantity);
        // For a row past the end, value() gives an empty string or 0, so a list that is too short
        // fails the comparison and does not trip an index assertion. Comparing by row also pins
        // the order of the units.
        QCOMPARE(table.first.value(row), unit);
        QCOMPARE(table.second.value(row), numerator / denominator);
        QCOMPARE(table.first.size(), table.second.size());
    }

    // Assigning the unit's name is enough, as the multiplier is looked up from it on request. An
    // internal value of 1000 is then shown as 24 kg per day.
    void currentUnitSelectsTheMultiplier()
    {
        Preferences* p = Preferences::instance();
        p->currentFlowRateUnit = "kg.day^-1";
        QCOMPARE(p->flowRateMultiplier(), 0.024);
        QCOMPARE(1000 * p->flowRateMultiplier(), 24.0);
        QCOMPARE(p->flowRateUnit(), QString::fromUtf8("kg day‾¹"));
    }

    // "cm/h" is not a listed name, since the list writes "cm.h^-1". The lookup falls back to
    // multiplier 1 and to the internal unit's text, so number and unit still agree.
    void unknownUnitShowsTheInternalUnit()
    {
        Preferences* p = Preferences::instance();
        p->currentVelocityUnit = "cm/h";
        QCOMPARE(p->velocityMultiplier(), 1.0);
        // Values stay in the internal unit, so that is the unit shown.
        QCOMPARE(p->velocityUnit(), QString::fromUtf8("cm h‾¹"));
        // Replaces the unknown velocity name with the internal unit, while the volume unit, which
        // is a listed one, stays as it is.
        p->resetUnknownUnits();
        QCOMPARE(p->currentVelocityUnit, QString("cm.h^-1"));
        QCOMPARE(p->currentVolumeUnit, QString("cm^3"));
    }

    // Dots become spaces, ^3 becomes a raised 3, and a minus in the exponent becomes an overline
    // before the raised digit. Names with neither dot nor caret come back unchanged.
    void formatUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("flux density") << "cm^3.cm^-2.h^-1" << QString::fromUtf8("cm³ cm‾² h‾¹");
        QTest::newRow("velocity") << "m.day^-1" << QString::fromUtf8("m day‾¹");
        QTest::newRow("plain") << "kg"
                               << "kg";
        QTest::newRow("g") << "g"
                           << "g";
        QTest::newRow("volume") << "cm^3" << QString::fromUtf8("cm³");
    }
    void formatUnit()
    {
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(Preferences::formatUnit(unit), text);
    }

    // The defaults are read when a PlotProperties is constructed. An object made before the
    // preference changes keeps 12, and one made afterwards starts with 18.
    void newGraphPropertiesTakeTheCurrentDefaults()
    {
        PlotProperties before;
        Preferences::instance()->graphTitleFontSize = 18;
        PlotProperties after;
        QCOMPARE(before.titleFontSize, 12);
        QCOMPARE(after.titleFontSize, 18);
    }

    // Pins the written text exactly: the order of the attributes, 1 and 0 for booleans and an
    // empty value for an unset date. No curve elements appear because no visibility was set.
    void defaultGraphText()
    {
        PlotProperties g;
        g.name = "Signals";
        QCOMPARE(
            g.stream(),
            QString("<PlotProperties Name=\"Signals\" TitleFontSize=\"12\" LineStyle=\"0\" EnableGrid=\"1\" "
                    "XAxisAutoscale=\"1\" XAxisMinimum=\"\" XAxisMaximum=\"\" XAxisShowDOY=\"0\" "
                    "XAxisTitleFontSize=\"11\" XAxisLabelsFontSize=\"10\" YAxisAutoscale=\"1\" "
                    "YAxisMinimum=\"0\" YAxisMaximum=\"100\" YAxisTitleFontSize=\"11\" "
                    "YAxisLabelsFontSize=\"10\">\n</PlotProperties>\n"));
    }

    // Gives the fields values other than their defaults, so one that is not written or not read
    // back shows up as a difference.
    void graphRoundTrip()
    {
        PlotProperties g;
        g.name = "FlowRate";
        g.titleFontSize = 20;
        // No range is applied to the style in the file: 7 comes back as 7.
        g.lineStyle = 7;
        g.enableGrid = false;
        g.xAxisAutoscale = false;
        g.xAxisMinimum = QDate(1951, 1, 2);
        g.xAxisMaximum = QDate(2049, 12, 31);
        g.xAxisShowDOY = true;
        g.xAxisTitleFontSize = 21;
        g.xAxisLabelsFontSize = 22;
        g.yAxisAutoscale = false;
        // Limits are written with six significant digits, so 0.1234567 returns as 0.123457.
        // Counting significant digits and not decimals is what lets -3e-9 survive.
        g.yAxisMinimum = 0.1234567;
        g.yAxisMaximum = -3e-9;
        g.yAxisTitleFontSize = 23;
        g.yAxisLabelsFontSize = 24;
        g.setCurveVisibility({false, true});
        PlotProperties r;
        QVERIFY(parseText(r, g.stream()));
        QCOMPARE(r.name, g.name);
        QCOMPARE(QList<int>({r.titleFontSize, r.lineStyle, r.xAxisTitleFontSize, r.xAxisLabelsFontSize,
                             r.yAxisTitleFontSize, r.yAxisLabelsFontSize}),
                 QList<int>({20, 7, 21, 22, 23, 24}));
        QCOMPARE(QList<bool>({r.enableGrid, r.xAxisAutoscale, r.xAxisShowDOY, r.yAxisAutoscale}),
                 QList<bool>({false, false, true, false}));
        QCOMPARE(r.xAxisMinimum, g.xAxisMinimum);
        QCOMPARE(r.xAxisMaximum, g.xAxisMaximum);
        QCOMPARE(r.yAxisMinimum, 0.123457);
        QCOMPARE(r.yAxisMaximum, -3e-9);
        QCOMPARE(r.curveVisibility, g.curveVisibility);
    }

    // The two years are the ends of the window: 51 must give 1951 and 49 must give 2049. Qt's
    // plain reading of two digits would put 49 in 1949.
    void twoDigitYearsMapTo1950To2049()
    {
        g_fileDateFormat = "dd/MM/yy";
        PlotProperties r;
        QVERIFY(parseText(r, "<PlotProperties XAxisMinimum=\"02/01/51\" XAxisMaximum=\"31/12/49\"/>"));
        QCOMPARE(r.xAxisMinimum, QDate(1951, 1, 2));
        QCOMPARE(r.xAxisMaximum, QDate(2049, 12, 31));
    }

    // Missing attributes do not all act alike. Booleans become false, the line style and Y limits
    // become 0, dates become null and the curve list is emptied, even where the constructor had
    // set something else, such as a Y maximum of 100. The two font sizes checked keep the values
    // they had before parsing.
    void elementWithOnlyAName()
    {
        PlotProperties r;
        r.titleFontSize = 30;
        r.yAxisTitleFontSize = 31;
        r.setCurveVisibility({true});
        r.lineStyle = 2;
        QVERIFY(parseText(r, "<PlotProperties Name=\"Signals\"/>"));
        QVERIFY(!r.enableGrid);
        QVERIFY(!r.xAxisAutoscale);
        QVERIFY(!r.yAxisAutoscale);
        QCOMPARE(r.lineStyle, 0);
        QCOMPARE(r.yAxisMinimum, 0.0);
        QCOMPARE(r.yAxisMaximum, 0.0);
        QVERIFY(r.xAxisMinimum.isNull());
        QCOMPARE(r.titleFontSize, 30);
        QCOMPARE(r.yAxisTitleFontSize, 31);
        QVERIFY(r.curveVisibility.isEmpty());
    }

    // CurveIndex does not place the entries: indices 2, 0 and 1 give true, false, false in the
    // order they are read. The element for index 3 has no Visible attribute and adds no entry, so
    // four elements yield three values.
    void curveVisibilityInDocumentOrder()
    {
        PlotProperties r;
        QVERIFY(
            parseText(r, "<PlotProperties><PlotPropertiesCurveVisibility CurveIndex=\"2\" Visible=\"1\"/>"
                         "<PlotPropertiesCurveVisibility CurveIndex=\"0\" Visible=\"0\"/>"
                         "<PlotPropertiesCurveVisibility CurveIndex=\"3\"/>"
                         "<PlotPropertiesCurveVisibility CurveIndex=\"1\" Visible=\"0\"/></PlotProperties>"));
        QCOMPARE(r.curveVisibility, QList<bool>({true, false, false}));
    }
};

CORVANE_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
