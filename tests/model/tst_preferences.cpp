#include "Globals.h"
#include "PlotProperties.h"
#include "Preferences.h"
#include "TestMain.h"

#include <QBuffer>
#include <QLocale>

namespace
{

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
    const QStringList factors = unit.split('.');
    double m = 1.0;
    for (const QString& factor : factors) {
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

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }
    void cleanup()
    {
        Preferences* p = Preferences::instance();
        p->currentVelocityUnit = p->velocityUnits.first();
        p->currentFlowRateUnit = p->flowRateUnits.first();
        p->graphTitleFontSize = 12;
    }

    void freshObject()
    {
        Preferences* p = Preferences::instance();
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
            QCOMPARE(table.first.size(), table.second.size());
            for (int i = 0; i < table.first.size(); ++i)
                QVERIFY2(qFuzzyCompare(table.second.at(i), expectedMultiplier(table.first.at(i))),
                         qPrintable(table.first.at(i)));
        }
    }

    void currentUnitSelectsTheMultiplier()
    {
        Preferences* p = Preferences::instance();
        p->currentFlowRateUnit = "kg.day^-1";
        QCOMPARE(p->flowRateMultiplier(), 0.024);
        QCOMPARE(1000 * p->flowRateMultiplier(), 24.0);
        QCOMPARE(p->flowRateUnit(), QString::fromUtf8("kg day‾¹"));
    }

    void unknownUnitShowsTheInternalUnit()
    {
        Preferences* p = Preferences::instance();
        p->currentVelocityUnit = "cm/h";
        QCOMPARE(p->velocityMultiplier(), 1.0);
        // Values stay in the internal unit, so that is the unit shown.
        QCOMPARE(p->velocityUnit(), QString::fromUtf8("cm h‾¹"));
        p->resetUnknownUnits();
        QCOMPARE(p->currentVelocityUnit, QString("cm.h^-1"));
        QCOMPARE(p->currentVolumeUnit, QString("cm^3"));
    }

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

    void newGraphPropertiesTakeTheCurrentDefaults()
    {
        PlotProperties before;
        Preferences::instance()->graphTitleFontSize = 18;
        PlotProperties after;
        QCOMPARE(before.titleFontSize, 12);
        QCOMPARE(after.titleFontSize, 18);
    }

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

    void graphRoundTrip()
    {
        PlotProperties g;
        g.name = "FlowRate";
        g.titleFontSize = 20;
        g.lineStyle = 7;
        g.enableGrid = false;
        g.xAxisAutoscale = false;
        g.xAxisMinimum = QDate(1951, 1, 2);
        g.xAxisMaximum = QDate(2049, 12, 31);
        g.xAxisShowDOY = true;
        g.xAxisTitleFontSize = 21;
        g.xAxisLabelsFontSize = 22;
        g.yAxisAutoscale = false;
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

    void twoDigitYearsMapTo1950To2049()
    {
        g_fileDateFormat = "dd/MM/yy";
        PlotProperties r;
        QVERIFY(parseText(r, "<PlotProperties XAxisMinimum=\"02/01/51\" XAxisMaximum=\"31/12/49\"/>"));
        QCOMPARE(r.xAxisMinimum, QDate(1951, 1, 2));
        QCOMPARE(r.xAxisMaximum, QDate(2049, 12, 31));
    }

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
