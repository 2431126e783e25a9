/*
 * Checks how a sensor's Settings object is written as XML, read back, reset and copied, and how it
 * answers questions about stem size and K-values. Much of it goes through stream() and
 * parseText(): a filled or default object is written, the text is read into another object, and
 * the two are compared as text and by member. The date formats and folders these conversions use
 * are globals, set by initTestCase() and init(). The stem diameter test replaces the series lookup
 * with a fake one and takes it out again at the end.
 */
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "FontSizeRows.h"
#include "Globals.h"
#include "SeriesLookup.h"
#include "Settings.h"
#include "TestMain.h"

#include <QBuffer>
#include <QFile>

namespace
{

// Reads over the object's present contents. Tests that need a member to be kept or overwritten set
// it before calling this.
bool parseText(Xml& object, const QString& text)
{
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return object.parse(&buffer);
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// One filter of every kind, with values that survive six significant digits.
void addEveryFilter(QList<DataFilter*>* list, int seed)
{
    // The filters are created with new and handed over through the list; from then on the settings
    // object is answerable for deleting them. The seed makes the two lists of one object differ:
    // aboveValue is 1.5 for seed 0 and 2.5 for seed 1.
    auto* remove = new DataFilterRemoveData(at(2020, 6, 1, 10, 0, 7), at(2020, 6, 1, 11, 0, 59),
                                            DataFilterRemoveData::AboveOrEqual);
    remove->aboveValue = 1.5 + seed;
    remove->belowValue = -2.25;
    remove->filterOnSymmetric = seed == 0;
    auto* time = new DataFilterTimeInterpolate(at(2020, 6, 1, 12, 0, 1), at(2020, 6, 1, 13, 0, 2),
                                               DataFilterTimeInterpolate::BelowOrEqual);
    time->aboveValue = 3.5;
    time->belowValue = 0.125 * (seed + 1);
    // Deliberately out of order, so that a reader or writer that sorts the indices is noticed.
    time->setPositionIndices({2, 0});
    auto* position = new DataFilterPositionInterpolate(at(2020, 6, 2, 0, 0, 0), at(2020, 6, 2, 23, 59, 59));
    position->positionIndex = 1;
    auto* linear = new DataFilterLinearTransform(at(2020, 6, 2, 1, 2, 3), at(2020, 6, 2, 4, 5, 6));
    linear->setPositionIndices({1});
    linear->multiplier = 0.5;
    linear->offset = -1.75;
    // This order is relied on elsewhere: filterKinds() gives "0123" for it, and the round trip
    // test casts the entry at index 1 to a time filter.
    list->append({remove, time, position, linear});
}

// A settings object of the given kind in which every stored member differs
// from its default.
void fill(Settings* s, int kind)
{
    s->sensorKind = kind;
    s->currentModuleName = "fluxDensity";
    // Quotes, ampersand and angle brackets must be escaped in an XML attribute; without that the
    // text would not parse or would come back changed.
    s->treeSpecies = "Fagus \"sylvatica\" & <co>";
    s->treeIdentifier = "T'7";
    // The round trip test gives the reading object the same project file name by hand before it
    // parses.
    s->projectFileName = "/proj/p.jxw";
    s->dataFileName = "/elsewhere/d.csv";
    s->numDates = 3;
    // Three positions make 2 the highest index, which kValue(2) and kValuePosition below use.
    s->numPositions = 3;
    // An XML reader turns a raw line break or tab in an attribute into a space. Both survive only
    // if they are written as character references.
    s->description = "line 1\nline 2\tend";
    // Has to come before periods.add(), so that the new period has K-values for the three
    // positions; the lines below dereference them without a check.
    s->updateSizes();
    Period* p = s->periods.add(at(2020, 6, 1, 10, 0, 7), at(2020, 6, 3, 23, 30, 15));
    p->kValuesBasedOn = KValuesBasis::MovingWindow;
    p->kValue(1)->type = KValueType::Manual;
    p->kValue(1)->manualValue = 0.125;
    p->kValue(2)->regressionLeftMarkerValue = 0.5;
    p->setKValuesWindowSize(2);
    // 2 June lies inside the period of 1 to 3 June, so there is an entry for that day to change.
    p->kValuePeriod(QDate(2020, 6, 2))->kValue(0)->type = KValueType::FromRegression;
    // A second period makes currentIndex 1 valid.
    s->periods.add(at(2021, 1, 1, 0, 0, 0), at(2021, 1, 1, 12, 0, 0));
    s->periods.currentIndex = 1;
    s->dimensionsType = DimensionsType::FromFile;
    s->stemCircumference = 31.4;
    s->fixedStemDiameter = 10.5;
    // Four parts: a file followed by names within it. They are stored as one text joined with "@",
    // as the placeholder test shows.
    s->stemDiameterFromFilePath = QStringList{"/other/dia.txt", "Logger", "Dendro", "D1"};
    s->barkThickness = 0.25;
    s->fixedXylemRadius = 4.5;
    s->sapWoodDepth = 2.5;
    s->beyondLastThermistor = BeyondLastThermistor::HoldValue;
    s->thermalDiffusivity = 0.0031;
    s->thermalDiffusivityAdvanced = true;
    s->sapWoodFreshWeight = 2.5;
    s->sapWoodDryWeight = 1.25;
    s->sapWoodFreshVolume = 3.5;
    s->dynagageKst = 0.42;
    s->sensorName = "S&1";
    s->thermocoupleDistance = 1.25;
    s->firstThermocoupleDepth = 0.75;
    s->axialDistance = 1.75;
    s->tangentialDistance = 0.625;
    s->thermocoupleDistanceHrm = 1.25;
    s->firstThermocoupleDepthHrm = 0.5;
    s->probeSpacing = 0.6;
    s->woundDiameter = 0.2;
    s->prePulseTemperature = PrePulseTemperatureMethod::AverageLast3Seconds;
    s->hrmAlgorithm = HrmAlgorithm::TMax;
    s->hrmXLowerThreshold = 0.6;
    s->hrmXUpperThreshold = 0.9;
    s->tMaxLowerThreshold = 0.4;
    s->tMaxUpperThreshold = 0.7;
    s->dynagageR = 50.5;
    s->dynagageDx = 4.5;
    s->dynagageKshFixed = true;
    s->dynagageKshInitial = 0.8;
    s->dynagageKshStartHour = 3.5;
    s->dynagageKshStopHour = 6;
    s->dynagageMinimalFlowPercentage = 5;
    s->dynagageLowFlow = true;
    s->dynagageLowFlowDtThreshold = 0.5;
    s->dynagageLowFlowPinPercentage = 25;
    s->tdpThermocoupleDistance = 0.75;
    s->tdpFirstThermocoupleDepth = 0.25;
    s->tdpScalingCoefficient = 0.0121;
    s->tdpPowerCoefficient = 1.5;
    // One entry per position, with types 0, 1 and 2, start hours 6.5, 7.5 and 8.5, and manual
    // values 0, 10.25 and 20.5. They are written only for the TDP kind.
    for (int i = 0; i < 3; ++i) {
        TdpDeltaTMax entry;
        entry.type = i;
        entry.dailyMaximumStartHour = 6.5 + i;
        entry.manualValue = 10.25 * i;
        s->tdpDeltaTMaxList.append(entry);
    }
    s->symmetric = false;
    addEveryFilter(&s->dataFilters, 0);
    // A different seed from the first list, so that mixing up the two lists changes the text.
    addEveryFilter(&s->dataFiltersAsymmetric, 1);
    s->kValuePosition = 2;
    s->fluxDensityFormulaSwitchThreshold = 0.05;
    s->radialProfileSpeed = 7;
    // The scale factors, 2 to 4 here and 5 to 7 for the flow rate, and the angles are all
    // different, so a value read into the wrong axis or the wrong view shows up when the object is
    // written again.
    s->fluxDensityXScaleMultiplier = 2;
    s->fluxDensityYScaleMultiplier = 3;
    s->fluxDensityZScaleMultiplier = 4;
    s->fluxDensityXAngle = 30;
    s->fluxDensityYAngle = 10;
    s->fluxDensityZAngle = 20;
    s->fluxDensityZoom = 0.5;
    s->flowRateXScaleMultiplier = 5;
    s->flowRateYScaleMultiplier = 6;
    s->flowRateZScaleMultiplier = 7;
    s->flowRateXAngle = 31;
    s->flowRateYAngle = 11;
    s->flowRateZAngle = 21;
    s->flowRateZoom = 0.6;
    // The index n of a graph in this array enters nearly all of its values, so the order matters
    // to the round trip test. Flux density is n = 3 and flow rate n = 4.
    PlotProperties* graphs[] = {&s->signalsPlotProperties, &s->kValuesVisualizePlotProperties,
                                &s->calculationsPlotProperties, &s->fluxDensityPlotProperties,
                                &s->flowRatePlotProperties};
    int n = 0;
    for (PlotProperties* g : graphs) {
        g->titleFontSize = 20 + n;
        // Gives the styles 0, 1, 2, 3, 0 over the five graphs.
        g->lineStyle = n % 4;
        g->enableGrid = false;
        g->xAxisAutoscale = false;
        g->xAxisMinimum = QDate(2020, 6, 1 + n);
        g->xAxisMaximum = QDate(2020, 7, 1 + n);
        g->xAxisShowDOY = true;
        g->xAxisTitleFontSize = 30 + n;
        g->xAxisLabelsFontSize = 40 + n;
        g->yAxisAutoscale = false;
        g->yAxisMinimum = -1.5 * n;
        g->yAxisMaximum = 12.5 + n;
        g->yAxisTitleFontSize = 50 + n;
        // The largest font size in the loop is 64, within the 1 to 99 that reading allows, so no
        // size is altered on the way.
        g->yAxisLabelsFontSize = 60 + n;
        // The middle flag alternates with n: true for graphs 0, 2 and 4, false for 1 and 3.
        g->setCurveVisibility({true, n % 2 == 0, false});
        ++n;
    }
}

// One digit per filter in list order: 0 removes data, 1 interpolates in time, 2 interpolates over
// positions, 3 is the linear transform. The text shows kind, number and order at once, and is
// unambiguous as long as a type has a single digit.
QString filterKinds(const QList<DataFilter*>& filters)
{
    QString kinds;
    for (DataFilter* f : filters)
        kinds += QString::number(f->type);
    return kinds;
}

// Switches fakeLookup() between finding and not finding the series. It sits at file scope because
// the lookup's parameters leave no room for it.
bool s_lookupFound = true;
bool fakeLookup(const QStringList& path, QVector<QDateTime>* dateTimes, QVector<double>* values,
                QVector<double>* seconds, TimeLineClock*)
{
    // value(0) gives an empty text for an empty path, where at(0) would assert. Only the file name
    // is compared; the other parts are ignored. When nothing is found, the output lists stay
    // untouched.
    if (!s_lookupFound || path.value(0) != "/d/dia.txt")
        return false;
    // The steps are uneven, 1000 s and then 2000 s, so interpolation has to use the times and not
    // the entry numbers.
    const QDateTime t0 = at(2020, 6, 1, 0, 0, 0);
    *dateTimes = {t0, t0.addSecs(1000), t0.addSecs(3000)};
    *values = {10.0, 12.0, 8.0};
    *seconds = {0.0, 1000.0, 3000.0};
    return true;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // The formats hold for the whole run; dates in the expected texts and in the golden file
    // depend on them.
    void initTestCase()
    {
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
    }
    // Runs before each test function, because the placeholder test sets a project folder that
    // would otherwise change the paths written by later tests.
    void init()
    {
        g_projectFolder.clear();
        g_documentsFolder = "/home/u/Documents";
    }

    // Compares the complete text, so a changed default, attribute order or indentation shows up
    // here and calls for a new golden file.
    void defaultHfdSettingsAreWrittenAsTheGoldenText()
    {
        Settings s;
        s.sensorKind = SensorKind::Hfd;
        s.sensorName = "S1";
        s.projectFileName = "/data/p.jxw";
        s.dataFileName = "/data/hfd.csv";
        s.numPositions = 2;
        // Follows numPositions and precedes periods.add(), so that the period is written with two
        // positions.
        s.updateSizes();
        s.periods.add(at(2020, 6, 1, 10, 0, 0), at(2020, 6, 2, 23, 30, 15));
        QFile golden(testDataPath("model_settings_hfd_default.xml"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(s.stream(), QString::fromUtf8(golden.readAll()));
    }

    // The fragments are plain text searches. A leading "<" restricts one to an element name, as in
    // "<K-values". Only kinds 0 and 2 have asymmetric filters and only kind 0 has K-values; kind 7
    // stands for a number outside the known ones and must still give the common elements, without
    // a Sensor.
    void elementsDependOnTheSensorKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("HFD") << 0 << QStringList{"AxialDistance", "DataFiltersAsymmetric", "<K-values"}
                             << QStringList{"<Calculations", "ProbeSpacing", "TdpDeltaTMaxSettings"};
        QTest::newRow("HRM velocities") << 1 << QStringList{"WoundDiameter", "HrmAlgorithm"}
                                        << QStringList{"DataFiltersAsymmetric", "<K-values", "<Calculations"};
        QTest::newRow("HRM raw") << 2 << QStringList{"TMaxUpperThreshold", "DataFiltersAsymmetric"}
                                 << QStringList{"<K-values", "<Calculations", "DynagageR"};
        QTest::newRow("Dynagage") << 3 << QStringList{"DynagageLowFlowPinPercentage", "<Calculations"}
                                  << QStringList{"DataFiltersAsymmetric", "<K-values",
                                                 "ThermocoupleDistance="};
        QTest::newRow("TDP") << 4 << QStringList{"TdpPowerCoefficient", "<TdpDeltaTMaxSettings>"}
                             << QStringList{"DataFiltersAsymmetric", "<K-values", "<Calculations"};
        QTest::newRow("unknown kind") << 7 << QStringList{"<Signals", "<FlowRate"}
                                      << QStringList{"<Sensor", "DataFiltersAsymmetric", "<K-values"};
    }
    void elementsDependOnTheSensorKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Only the kind is set, so the differences between rows come from it alone.
        Settings s;
        s.sensorKind = kind;
        const QString text = s.stream();
        for (const QString& part : present)
            QVERIFY2(text.contains(part), qPrintable(part));
        for (const QString& part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part));
    }

    // The expected texts are the constructor's defaults, indentation included. Both HRM kinds
    // share one text, since their Sensor elements are identical.
    void sensorElementOfEachKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("element");
        const QString hrm = "  <Sensor SensorName=\"S\" ThermocoupleDistanceHrm=\"1.5\" "
                            "FirstThermocoupleDepthHrm=\"0.75\" ProbeSpacing=\"0.5\" WoundDiameter=\"0.18\" "
                            "PrePulseTemperature=\"2\" HrmAlgorithm=\"0\" HrmXLowerThreshold=\"0.67\" "
                            "HrmXUpperThreshold=\"0.83\" TMaxLowerThreshold=\"0.5\" "
                            "TMaxUpperThreshold=\"0.8\">\n  </Sensor>\n";
        QTest::newRow("HFD") << 0
                             << "  <Sensor SensorName=\"S\" ThermocoupleDistance=\"1\" "
                                "FirstThermocoupleDepth=\"0.5\" AxialDistance=\"1.5\" "
                                "TangentialDistance=\"0.5\">\n  </Sensor>\n";
        QTest::newRow("HRM velocities") << 1 << hrm;
        QTest::newRow("HRM raw temperatures") << 2 << hrm;
        QTest::newRow("Dynagage")
            << 3
            << "  <Sensor SensorName=\"S\" DynagageR=\"0\" DynagageDx=\"0\" "
               "DynagageKshFixed=\"0\" DynagageKshInitial=\"0\" DynagageKshStartHour=\"4\" "
               "DynagageKshStopHour=\"5.5\" DynagageMinimalFlowPercentage=\"0\" "
               "DynagageLowFlow=\"0\" DynagageLowFlowDtThreshold=\"0.75\" "
               "DynagageLowFlowPinPercentage=\"20\">\n  </Sensor>\n";
        QTest::newRow("TDP")
            << 4
            << "  <Sensor SensorName=\"S\" TdpThermocoupleDistance=\"0.5\" "
               "TdpFirstThermocoupleDepth=\"0.15\" TdpScalingCoefficient=\"0.0119\" "
               "TdpPowerCoefficient=\"1.231\">\n"
               "    <TdpDeltaTMaxSettings>\n"
               "      <TdpDeltaTMax Type=\"2\" DailyMaximumStartHour=\"6.5\" ManualValue=\"0.1\">\n"
               "      </TdpDeltaTMax>\n"
               "    </TdpDeltaTMaxSettings>\n  </Sensor>\n";
    }
    void sensorElementOfEachKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, element);
        Settings s;
        s.sensorKind = kind;
        s.sensorName = "S";
        // Added for each kind, though only the TDP text contains it. The other rows thereby check
        // that the list is left out there.
        TdpDeltaTMax entry;
        entry.type = TdpDeltaTMaxType::Manual;
        entry.dailyMaximumStartHour = 6.5;
        entry.manualValue = 0.1;
        s.tdpDeltaTMaxList.append(entry);
        const QString text = s.stream();
        const int begin = text.indexOf("  <Sensor");
        const int end = text.indexOf("  </Sensor>\n");
        // Must hold before mid() is used below, since a missing tag would give the index -1.
        QVERIFY(begin >= 0 && end > begin);
        // The 12 is the length of the closing line: two spaces, nine characters of tag and the
        // line break.
        QCOMPARE(text.mid(begin, end + 12 - begin), element);
        // The Sensor element stands between Wood and Signals.
        QVERIFY(text.indexOf("  </Wood>\n") < begin && text.indexOf("  <Signals") > end);
    }

    void everyStoredMemberSurvivesARoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind <= 4; ++kind)
            QTest::newRow(qPrintable(QString("kind %1").arg(kind))) << kind;
    }
    void everyStoredMemberSurvivesARoundTrip()
    {
        QFETCH(int, kind);
        Settings source;
        fill(&source, kind);
        const QString text = source.stream();
        Settings read;
        // The kind is set on the reader before parsing, because the comparison below uses the
        // reader's own stream(), whose elements depend on it.
        read.sensorKind = kind;
        read.projectFileName = source.projectFileName;
        QVERIFY(parseText(read, text));
        // Equal texts show that what was written has been read back into the right places. A
        // member left out of the text altogether would go unnoticed here, hence the single checks
        // that follow.
        QCOMPARE(read.stream(), text);

        // Field by field where the text could hide a difference.
        QCOMPARE(read.description, source.description);
        QCOMPARE(read.treeSpecies, source.treeSpecies);
        // The file lies outside the project folder, so its full path is stored. The reader had no
        // path yet and takes it.
        QCOMPARE(read.dataFileName, source.dataFileName);
        QCOMPARE(read.stemDiameterFromFilePath, source.stemDiameterFromFilePath);
        QCOMPARE(read.periods.periods.size(), 2);
        // The start of the second period, which shows that the current index 1 was read back too.
        QCOMPARE(read.periods.current()->beginDateTime, at(2021, 1, 1, 0, 0, 0));
        Period* first = read.periods.period(0);
        QCOMPARE(first->beginDateTime, at(2020, 6, 1, 10, 0, 7));
        QCOMPARE(first->endDateTime, at(2020, 6, 3, 23, 30, 15));
        QCOMPARE(first->kValue(1)->manualValue, 0.125);
        QCOMPARE(first->kValuesWindowSize, 2);
        QCOMPARE(first->kValuePeriod(QDate(2020, 6, 2))->kValue(0)->type, int(KValueType::FromRegression));
        QCOMPARE(filterKinds(read.dataFilters), QString("0123"));
        // Only HFD and HRM raw temperatures store the asymmetric list. For the other kinds the
        // source's four filters are not written and the reader stays empty.
        QCOMPARE(filterKinds(read.dataFiltersAsymmetric),
                 kind == 0 || kind == 2 ? QString("0123") : QString());
        QCOMPARE(read.dataFilters.at(0)->beginDateTime, at(2020, 6, 1, 10, 0, 7));
        QCOMPARE(read.dataFilters.at(3)->endDateTime, at(2020, 6, 2, 4, 5, 6));
        // The cast depends on the "0123" check above, which has shown that index 1 holds a time
        // filter.
        QCOMPARE(static_cast<DataFilterTimeInterpolate*>(read.dataFilters.at(1))->positionIndices,
                 QList<int>({2, 0}));
        // Flow rate is the fifth graph in fill(), n = 4, so the middle flag is true.
        QCOMPARE(read.flowRatePlotProperties.curveVisibility, QList<bool>({true, true, false}));
        // Flux density is n = 3 in fill(), which gives day 1 + 3 = 4 July.
        QCOMPARE(read.fluxDensityPlotProperties.xAxisMaximum, QDate(2020, 7, 4));
        QCOMPARE(read.tdpDeltaTMaxList.size(), kind == 4 ? 3 : 0);
        if (kind == 4)
            QCOMPARE(read.tdpDeltaTMaxList.at(2).manualValue, 20.5);
        QCOMPARE(read.symmetric, false);
    }

    // A data file beside the project is stored as its bare name, whereas the stem path gets the
    // project folder placeholder. storedData and storedStem are the written texts, readData is
    // what a new object makes of the first. The rows rely on the documents folder that init()
    // sets.
    void storedPathsUseFolderPlaceholders_data()
    {
        QTest::addColumn<QString>("projectFolder");
        QTest::addColumn<QString>("dataFileName");
        QTest::addColumn<QStringList>("stemPath");
        QTest::addColumn<QString>("storedData");
        QTest::addColumn<QString>("storedStem");
        QTest::addColumn<QString>("readData");
        const QStringList stem{"/data/a.csv", "S1", "Signals", "Ah (mV)"};
        QTest::newRow("beside the project") << "/data"
                                            << "/data/a.csv" << stem << "a.csv"
                                            << "$(PROJECTFOLDER)/a.csv@S1@Signals@Ah (mV)"
                                            << "a.csv";
        // Reading expands the documents placeholder again, so the full path comes back.
        QTest::newRow("under documents")
            << "/proj"
            << "/home/u/Documents/x/a.csv" << QStringList{"/home/u/Documents/b.csv"}
            << "$(DOCUMENTSFOLDER)/x/a.csv"
            << "$(DOCUMENTSFOLDER)/b.csv"
            << "/home/u/Documents/x/a.csv";
        // "/data" is a prefix of "/data2" as text but not as a folder. Replacing by text alone
        // would store a wrong path.
        QTest::newRow("sibling folder is not the project folder")
            << "/data"
            << "/data2/a.csv" << QStringList{"/data2/a.csv", "S1"} << "/data2/a.csv"
            << "/data2/a.csv@S1"
            << "/data2/a.csv";
        // Two near misses: a folder whose name merely begins with the documents folder's, and the
        // documents path in the middle of another path. Neither may be replaced.
        QTest::newRow("documents folder inside a longer name")
            << "/proj"
            << "/home/u/Documents2/a.csv" << QStringList{"/x/home/u/Documents/a.csv"}
            << "/home/u/Documents2/a.csv"
            << "/x/home/u/Documents/a.csv"
            << "/home/u/Documents2/a.csv";
        // With no project folder nothing may be replaced, although an empty text is a prefix of
        // any path.
        QTest::newRow("no project folder") << ""
                                           << "/data/a.csv" << QStringList{} << "/data/a.csv"
                                           << ""
                                           << "/data/a.csv";
    }
    void storedPathsUseFolderPlaceholders()
    {
        QFETCH(QString, projectFolder);
        QFETCH(QString, dataFileName);
        QFETCH(QStringList, stemPath);
        QFETCH(QString, storedData);
        QFETCH(QString, storedStem);
        QFETCH(QString, readData);
        // Stays set when the test ends; init() clears it before the next one.
        g_projectFolder = projectFolder;
        Settings s;
        s.projectFileName = projectFolder.isEmpty() ? QString() : projectFolder + "/p.jxw";
        s.dataFileName = dataFileName;
        s.stemDiameterFromFilePath = stemPath;
        const QString text = s.stream();
        QVERIFY2(text.contains("DataFileName=\"" + storedData + "\""), qPrintable(text.section('\n', 1, 1)));
        QVERIFY2(text.contains("StemDiameterFromFilePath=\"" + storedStem + "\""), qPrintable(text));
        // This object has no data file name yet, so the stored one is taken. The next test covers
        // an object that already has one.
        Settings read;
        QVERIFY(parseText(read, text));
        QCOMPARE(read.dataFileName, readData);
        // An empty list comes back as one empty item.
        QCOMPARE(read.stemDiameterFromFilePath, stemPath.isEmpty() ? QStringList{""} : stemPath);
    }

    void storedDataFileNameDoesNotReplaceTheLoadedPath()
    {
        Settings s;
        // A path set before parsing wins over the one in the text, so a project whose data file
        // was found elsewhere keeps the place where it was found.
        s.dataFileName = "/relocated/a.csv";
        QVERIFY(parseText(s, "<Settings><Data DataFileName=\"a.csv\" NumPositions=\"1\"/></Settings>"));
        QCOMPARE(s.dataFileName, QString("/relocated/a.csv"));
    }

    // The "member" texts are matched by the chain of comparisons in readingRules(); a new one
    // needs a branch there. The tag of a row states the rule it checks.
    void readingRules_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("CurrentModuleName missing keeps") << "<Settings/>"
                                                         << "currentModuleName" << QVariant("kept");
        QTest::newRow("TreeSpecies missing keeps") << "<Data/>"
                                                   << "treeSpecies" << QVariant("kept");
        QTest::newRow("Description missing is empty") << "<Data/>"
                                                      << "description" << QVariant("");
        // Text that is no number is read as 0, the same as a missing NumDates.
        QTest::newRow("NumDates unparsable is 0") << "<Data NumDates=\"x3\"/>"
                                                  << "numDates" << QVariant(0);
        // A negative count is brought to 0, so it cannot be used as a list size.
        QTest::newRow("NumPositions negative is 0") << "<Data NumPositions=\"-4\"/>"
                                                    << "numPositions" << QVariant(0);
        // The old form gives a xylem radius without a circumference. The radius is taken as the
        // whole stem without bark: 2 * 3 = 6.
        QTest::newRow("legacy wood diameter") << "<Wood XylemRadius=\"3\"/>"
                                              << "fixedStemDiameter" << QVariant(6.0);
        // The bark is 0 even though a StemDiameter of 9 is given; the difference to the xylem's 6
        // is not turned into bark.
        QTest::newRow("legacy wood bark") << "<Wood XylemRadius=\"3\" StemDiameter=\"9\"/>"
                                          << "barkThickness" << QVariant(0.0);
        // Pi times the diameter of 6 is 18.84956, which readingRules() rounds to six digits before
        // comparing.
        QTest::newRow("legacy wood circumference") << "<Wood XylemRadius=\"3\"/>"
                                                   << "stemCircumference" << QVariant(18.8496);
        QTest::newRow("circumference present") << "<Wood StemCircumference=\"12\"/>"
                                               << "stemCircumference" << QVariant(12.0);
        QTest::newRow("SapWoodDepth unparsable is 0") << "<Wood SapWoodDepth=\"deep\"/>"
                                                      << "sapWoodDepth" << QVariant(0.0);
        QTest::newRow("geometry read always") << "<Sensor/>"
                                              << "axialDistance" << QVariant(0.0);
        QTest::newRow("HRM geometry read always") << "<Sensor/>"
                                                  << "woundDiameter" << QVariant(0.0);
        // Unlike the distances in the rows above, a missing method parameter keeps its default,
        // 5.5 here.
        QTest::newRow("method parameter present only") << "<Sensor/>"
                                                       << "dynagageKshStopHour" << QVariant(5.5);
        QTest::newRow("SensorName read always") << "<Sensor/>"
                                                << "sensorName" << QVariant("");
        QTest::newRow("Symmetric missing is false") << "<Signals/>"
                                                    << "symmetric" << QVariant(false);
        QTest::newRow("K-value position missing is 0") << "<K-values/>"
                                                       << "kValuePosition" << QVariant(0);
        QTest::newRow("zoom missing keeps") << "<FluxDensity/>"
                                            << "fluxDensityZoom" << QVariant(0.2);
        QTest::newRow("flow rate angle present") << "<FlowRate XAngle=\"12.5\"/>"
                                                 << "flowRateXAngle" << QVariant(12.5);
        // The size of 33 belongs to a graph called "Other", so the signals graph stays at its
        // default of 12.
        QTest::newRow("graph of another name is passed over")
            << "<Signals><PlotProperties Name=\"Other\" TitleFontSize=\"33\"/></Signals>"
            << "signalsTitleFontSize" << QVariant(12);
        // The counterpart of the row above: the Name decides which graph is filled, even inside
        // the element of another module.
        QTest::newRow("graph chosen by name, not container")
            << "<FlowRate><PlotProperties Name=\"Signals\" TitleFontSize=\"33\"/></FlowRate>"
            << "signalsTitleFontSize" << QVariant(33);
        // Only as many entries are kept as there are positions, so the third is dropped. Within an
        // entry the missing attributes become 0, hence "1:0:0" for the first.
        QTest::newRow("three dTmax entries for two positions")
            << "<Data NumPositions=\"2\"/><Sensor><TdpDeltaTMaxSettings><TdpDeltaTMax Type=\"1\"/>"
               "<TdpDeltaTMax Type=\"2\" ManualValue=\"4\"/><TdpDeltaTMax "
               "Type=\"1\"/></TdpDeltaTMaxSettings></Sensor>"
            << "tdpDeltaTMax" << QVariant("1:0:0 2:0:4");
        // The expected text lists the kinds of the symmetric filters, a bar, then those of the
        // asymmetric ones.
        QTest::newRow("filter inside DataFiltersAsymmetric")
            << "<Signals><DataFiltersAsymmetric><DataFilterLinearTransform/></DataFiltersAsymmetric></"
               "Signals>"
            << "filters" << QVariant("|3");
        QTest::newRow("filter directly inside Signals") << "<Signals><DataFilterLinearTransform/></Signals>"
                                                        << "filters" << QVariant("3|");
        // The old element names no data type here, so it becomes a removal filter in both lists.
        QTest::newRow("legacy BadDataRemove gives one filter per list")
            << "<BadDataRemove BeginDateTime=\"01/06/2020 10:00:05\"/>"
            << "filters" << QVariant("0|0");
        // InterpolateType picks the kind of filter and DataType the list it goes into: position
        // gives 2, on the asymmetric side.
        QTest::newRow("legacy BadDataInterpolate position asymmetric")
            << "<BadDataInterpolate InterpolateType=\"Position\" DataType=\"Asymmetric\"/>"
            << "filters" << QVariant("|2");
        QTest::newRow("legacy BadDataInterpolate time symmetric")
            << "<BadDataInterpolate InterpolateType=\"Time\" DataType=\"Symmetric\"/>"
            << "filters" << QVariant("1|");
    }
    void readingRules()
    {
        QFETCH(QString, element);
        QFETCH(QString, member);
        QFETCH(QVariant, expected);
        Settings s;
        // These two start with a text of their own, so that keeping a value can be told from
        // emptying it.
        s.currentModuleName = "kept";
        s.treeSpecies = "kept";
        QVERIFY(parseText(s, "<Settings>" + element + "</Settings>"));
        QVariant actual;
        if (member == "currentModuleName")
            actual = s.currentModuleName;
        else if (member == "treeSpecies")
            actual = s.treeSpecies;
        else if (member == "description")
            actual = s.description;
        else if (member == "numDates")
            actual = s.numDates;
        else if (member == "numPositions")
            actual = s.numPositions;
        else if (member == "fixedStemDiameter")
            actual = s.fixedStemDiameter;
        else if (member == "barkThickness")
            actual = s.barkThickness;
        else if (member == "stemCircumference")
            actual = QString::number(s.stemCircumference, 'g', 6).toDouble();
        else if (member == "sapWoodDepth")
            actual = s.sapWoodDepth;
        else if (member == "axialDistance")
            actual = s.axialDistance;
        else if (member == "woundDiameter")
            actual = s.woundDiameter;
        else if (member == "dynagageKshStopHour")
            actual = s.dynagageKshStopHour;
        else if (member == "sensorName")
            actual = s.sensorName;
        else if (member == "symmetric")
            actual = s.symmetric;
        else if (member == "kValuePosition")
            actual = s.kValuePosition;
        else if (member == "fluxDensityZoom")
            actual = s.fluxDensityZoom;
        else if (member == "flowRateXAngle")
            actual = s.flowRateXAngle;
        else if (member == "signalsTitleFontSize")
            actual = s.signalsPlotProperties.titleFontSize;
        else if (member == "tdpDeltaTMax") {
            // Written as type:hour:value for each entry, so a single text checks the number of
            // entries, their order and their contents.
            QStringList entries;
            for (const TdpDeltaTMax& e : s.tdpDeltaTMaxList)
                entries << QString("%1:%2:%3").arg(e.type).arg(e.dailyMaximumStartHour).arg(e.manualValue);
            actual = entries.join(' ');
        } else if (member == "filters")
            actual = filterKinds(s.dataFilters) + "|" + filterKinds(s.dataFiltersAsymmetric);
        // An invalid value means that no branch matched the member name in the row, and without
        // this check it could pass for an empty text.
        QVERIFY2(actual.isValid(), qPrintable(member));
        // Compared as text because the types in the rows and in the members can differ.
        QCOMPARE(actual.toString(), expected.toString());
    }

    // A module graph's font sizes from a project are held to the 1 to 99 of
    // its properties dialog; a size outside is read as the nearest bound.
    void plotFontSizesWithinTheDialogRange_data() { addFontSizeRows(); }
    void plotFontSizesWithinTheDialogRange()
    {
        // The columns "text" and "expected" come from addFontSizeRows().
        QFETCH(QString, text);
        QFETCH(int, expected);
        PlotProperties p;
        // The same text is given to all five sizes at once, so one row covers the five attributes.
        QString element = "<PlotProperties Name=\"Signals\"";
        for (const char* name : {"TitleFontSize", "XAxisTitleFontSize", "XAxisLabelsFontSize",
                                 "YAxisTitleFontSize", "YAxisLabelsFontSize"})
            element += QString(" %1=\"%2\"").arg(name, text);
        QVERIFY(parseText(p, element + "/>"));
        for (int size : {p.titleFontSize, p.xAxisTitleFontSize, p.xAxisLabelsFontSize, p.yAxisTitleFontSize,
                         p.yAxisLabelsFontSize})
            QCOMPARE(size, expected);
    }

    void legacyBadDataRemoveSharesItsSpan()
    {
        Settings s;
        // The day comes first in the stored date, so 01/06 is read as 1 June, which the check
        // below confirms.
        QVERIFY(parseText(s, "<Settings><BadDataRemove BeginDateTime=\"01/06/2020 10:00:05\" "
                             "EndDateTime=\"01/06/2020 11:00:00\"/></Settings>"));
        QCOMPARE(s.dataFilters.size(), 1);
        QCOMPARE(s.dataFiltersAsymmetric.size(), 1);
        QCOMPARE(s.dataFiltersAsymmetric.at(0)->beginDateTime, at(2020, 6, 1, 10, 0, 5));
        QCOMPARE(s.dataFiltersAsymmetric.at(0)->endDateTime, s.dataFilters.at(0)->endDateTime);
    }

    // Reading succeeds on values that make no sense. Counts fall back to 0, while numbers such as
    // an algorithm of 42 or a line style of -4 are kept as they stand, so code that uses them has
    // to cope with values outside the known ones.
    void nonsenseValuesLoadAndLeaveAUsableObject()
    {
        QFile file(testDataPath("model_settings_nonsense.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        Settings s;
        s.sensorKind = SensorKind::Hfd;
        QVERIFY(s.parse(&file));
        QCOMPARE(s.numPositions, 0);
        QCOMPARE(s.numDates, 0);
        QCOMPARE(s.periods.periods.size(), 1);
        QCOMPARE(s.periods.current(), nullptr); // CurrentIndex past the list
        // Without a current period there is no K-value either; callers have to expect null.
        QCOMPARE(s.currentKValueObject(), nullptr);
        Period* p = s.periods.period(0);
        // No positions, so the period has no K-values and an index into them would be out of
        // range.
        QCOMPARE(p->kValues.size(), 0);
        QVERIFY(!p->beginDateTime.isValid());
        QCOMPARE(p->kValuePeriodStrings().size(), 1); // invalid dates: one entry
        QCOMPARE(s.tdpDeltaTMaxList.size(), 0);
        QCOMPARE(s.hrmAlgorithm, 42);
        QCOMPARE(s.dataFilters.size(), 2);
        QCOMPARE(static_cast<DataFilterRemoveData*>(s.dataFilters.at(0))->removeType, 9);
        QCOMPARE(static_cast<DataFilterTimeInterpolate*>(s.dataFilters.at(1))->positionIndices,
                 QList<int>({-5, 99}));
        QCOMPARE(s.signalsPlotProperties.lineStyle, -4);
        QCOMPARE(s.kValuePosition, -2);
        // Usable: it writes, reads back what it wrote, and resets.
        const QString text = s.stream();
        // A second object reads the text and writes it again. Equal texts show that the odd values
        // settle after one pass.
        Settings again;
        again.sensorKind = SensorKind::Hfd;
        QVERIFY(parseText(again, text));
        QCOMPARE(again.stream(), text);
        // Grows the object from no positions to two, in the usual order of count, sizes, then
        // period. The new period is the second one, hence index 1.
        s.numPositions = 2;
        s.updateSizes();
        s.periods.add(at(2020, 1, 1, 0, 0, 0), at(2020, 1, 2, 0, 0, 0));
        s.periods.currentIndex = 1;
        QVERIFY(s.periods.current());
        // Resetting must also work on an object that was loaded from nonsense.
        s.init();
        QCOMPARE(s.dataFilters.size(), 0);
    }

    void initDeletesFiltersAndKeepsWhatOnlyTheConstructorSets()
    {
        Settings s;
        s.sensorKind = SensorKind::Tdp;
        // The day, the loaded diameters, the sensor kind and the graph's font size are not touched
        // by init(), so a caller that wants them fresh has to set them itself.
        s.kValueDay = QDate(2020, 1, 2);
        s.stemDiameters = {1.0, 2.0};
        s.signalsPlotProperties.titleFontSize = 30;
        // The name, unlike the font size, is put back to "Signals". Reading finds a graph by its
        // name, so a wrong one would stop it from being loaded.
        s.signalsPlotProperties.name = "x";
        addEveryFilter(&s.dataFilters, 0);
        addEveryFilter(&s.dataFiltersAsymmetric, 0);
        s.init(); // the sanitizer reports the six filters if they leak or are freed twice
        QVERIFY(s.dataFilters.isEmpty());
        QVERIFY(s.dataFiltersAsymmetric.isEmpty());
        QCOMPARE(s.sensorKind, int(SensorKind::Tdp));
        QCOMPARE(s.kValueDay, QDate(2020, 1, 2));
        QCOMPARE(s.stemDiameters.size(), 2);
        QCOMPARE(s.signalsPlotProperties.titleFontSize, 30);
        QCOMPARE(s.signalsPlotProperties.name, QString("Signals"));
    }

    void copyThatIsMadeIndependentDoesNotTouchTheSource()
    {
        Settings source;
        fill(&source, SensorKind::Hfd);
        {
            // The copy lives in an inner scope, so its destruction is over before the source is
            // checked below.
            Settings copy;
            copy = source;
            // The copy lets go of the filters taken over by the assignment; the source must still
            // have its four afterwards.
            copy.clearDataFilters();
            // Replaced by an empty list and then filled from the source's text, so the copy gets
            // period objects of its own. The pointer comparison below confirms it.
            copy.periods = Periods();
            g_fileDateFormat = ProjectDateFormat;
            QVERIFY(parseText(copy, "<Settings>" + source.periods.stream() + "</Settings>"));
            QCOMPARE(copy.periods.periods.size(), 2);
            QVERIFY(copy.periods.period(0) != source.periods.period(0));
        }
        QCOMPARE(source.dataFilters.size(), 4);
        QCOMPARE(source.periods.period(0)->kValue(1)->manualValue, 0.125);
    }

    void stemDiametersComeFromTheSeriesLookup()
    {
        // The lookup is shared by all Settings objects, so it is taken out again at the end of the
        // test.
        setSeriesLookup(fakeLookup);
        Settings s;
        s.dimensionsType = DimensionsType::FromFile;
        s.barkThickness = 0.5;
        s.fixedStemDiameter = 3.0;
        s.stemDiameterFromFilePath = QStringList{"/d/dia.txt", "L", "G", "D"};
        s_lookupFound = true;
        s.loadStemDiametersFromFile();
        // Half the diameter less the bark: 10 / 2 - 0.5 = 4.5, 12 / 2 - 0.5 = 5.5 and 8 / 2 - 0.5
        // = 3.5. The fixed diameter of 3.0 plays no part while a series is loaded.
        QCOMPARE(s.xylemRadii, QVector<double>({4.5, 5.5, 3.5}));
        QCOMPARE(s.stemDiameter(), 10.0);
        QCOMPARE(s.xylemRadius(), 4.5);
        const QDateTime t0 = at(2020, 6, 1, 0, 0, 0);
        QCOMPARE(s.xylemRadius(t0), 4.5);
        // A time before the series takes the first radius; nothing is extrapolated.
        QCOMPARE(s.xylemRadius(t0.addSecs(-10)), 4.5);
        // Halfway between 0 and 1000 s, so halfway between 4.5 and 5.5.
        QCOMPARE(s.xylemRadius(t0.addSecs(500)), 5.0);
        // Halfway between 1000 and 3000 s, so halfway between 5.5 and 3.5.
        QCOMPARE(s.xylemRadius(t0.addSecs(2000)), 4.5);
        QCOMPARE(s.xylemRadius(t0.addSecs(3000)), 3.5);

        // A second object with another series, asked in turn, is unaffected by the shared hint.
        Settings other;
        // The three lists are parallel, one entry in each per point, and are filled here without a
        // lookup.
        other.stemDiameterDateTimes = {t0, t0.addSecs(100)};
        other.stemDiameterSeconds = {0.0, 100.0};
        other.xylemRadii = {1.0, 2.0};
        QCOMPARE(other.xylemRadius(t0.addSecs(50)), 1.5);
        // Goes back to the first object between two questions to the second. A position remembered
        // from a series of two points must not mislead the search in one of three.
        QCOMPARE(s.xylemRadius(t0.addSecs(2000)), 4.5);
        QCOMPARE(other.xylemRadius(t0.addSecs(25)), 1.25);

        // A failed lookup clears the earlier series and does not leave old values in place.
        // stemDiameter() then falls back to the fixed 3.0, and a radius at a given time is 0.
        s_lookupFound = false;
        s.loadStemDiametersFromFile();
        QVERIFY(s.stemDiameters.isEmpty());
        QVERIFY(s.xylemRadii.isEmpty());
        QCOMPARE(s.stemDiameter(), 3.0);
        QCOMPARE(s.xylemRadius(t0), 0.0);
        setSeriesLookup(nullptr);
    }

    void xylemRadiusMeasuresTimeOnTheSeriesOwnTimeLine()
    {
        // A series whose holder's time line starts an hour before it.
        Settings s;
        const QDateTime t0 = at(2020, 6, 1, 1, 0, 0);
        s.stemDiameterDateTimes = {t0, t0.addSecs(1000)};
        // The seconds do not start at 0. A time 500 s after the first point is 4100 on this line,
        // halfway from 3600 to 4600, which gives 5.0. Taken as plain 500 it would lie before the
        // first point and give 4.5.
        s.stemDiameterSeconds = {3600.0, 4600.0};
        s.xylemRadii = {4.5, 5.5};
        QCOMPARE(s.xylemRadius(t0.addSecs(500)), 5.0);
    }

    void currentKValueFollowsTheBasisOfTheCurrentPeriod()
    {
        Settings s;
        s.numPositions = 2;
        s.updateSizes();
        // No period has been added yet, so there is nothing to take a K-value from.
        QCOMPARE(s.currentKValueObject(), nullptr);
        Period* p = s.periods.add(at(2020, 6, 1, 0, 0, 0), at(2020, 6, 3, 0, 0, 0));
        s.kValuePosition = 1;
        QCOMPARE(s.currentKValueObject(), p->kValue(1));
        // One past the last of the two positions: the answer is null, not a neighbouring K-value.
        s.kValuePosition = 2;
        QCOMPARE(s.currentKValueObject(), nullptr);
        // From here on the day selects the K-value as well as the position, and the objects belong
        // to that day and not directly to the period.
        p->kValuesBasedOn = KValuesBasis::MovingWindow;
        s.kValuePosition = 0;
        s.kValueDay = QDate(2020, 6, 2);
        QCOMPARE(s.currentKValueObject(), p->kValuePeriod(QDate(2020, 6, 2))->kValue(0));
        // A month after the period's end, so no day entry exists and the result is null.
        s.kValueDay = QDate(2020, 7, 2);
        QCOMPARE(s.currentKValueObject(), nullptr);
    }
};

CORVANE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
