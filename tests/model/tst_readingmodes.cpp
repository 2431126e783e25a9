// Every stored attribute, left out of an otherwise complete element: read
// "only when present" it keeps the member's value, read "always" it becomes
// empty (0, false, no date, no text).
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "Globals.h"
#include "KValue.h"
#include "Periods.h"
#include "PlotProperties.h"
#include "Settings.h"
#include "TdpDeltaTMax.h"
#include "TestMain.h"

#include <QBuffer>
#include <QRegularExpression>
#include <memory>

namespace
{

// A marker in the "expected" column, not attribute text. missingAttribute() replaces it with the
// value read from the tag before the attribute was taken out.
const QString Kept = QStringLiteral("=");

// The month is fixed to June 2020, so day must be 1 to 30; beyond that the date is invalid.
QDateTime at(int day, int h, int m, int s)
{
    return QDateTime(QDate(2020, 6, day), QTime(h, m, s));
}

void fillGraph(PlotProperties* g)
{
    // No value here may be written as empty or 0, because missingAttribute() refuses such a start
    // value: it could not tell a kept member from a reset one.
    g->name = "Signals";
    g->titleFontSize = 20;
    g->lineStyle = 2;
    g->enableGrid = true;
    g->xAxisAutoscale = true;
    g->xAxisMinimum = QDate(2020, 6, 2);
    g->xAxisMaximum = QDate(2020, 7, 3);
    g->xAxisShowDOY = true;
    g->xAxisTitleFontSize = 30;
    g->xAxisLabelsFontSize = 40;
    g->yAxisAutoscale = true;
    g->yAxisMinimum = -1.5;
    g->yAxisMaximum = 12.5;
    g->yAxisTitleFontSize = 50;
    g->yAxisLabelsFontSize = 60;
}

// A sensor's settings in which no stored number is 0 and no flag false.
std::unique_ptr<Settings> filledSettings(int kind)
{
    // Members not set here, such as probeSpacing or the zooms, keep their constructor defaults.
    // The tests rely on those being non-zero too, and the check in missingAttribute() fails if one
    // is not.
    auto s = std::make_unique<Settings>();
    s->sensorKind = kind;
    s->currentModuleName = "fluxDensity";
    s->treeSpecies = "Fagus";
    s->treeIdentifier = "T7";
    s->dataFileName = "/elsewhere/d.csv";
    s->numDates = 3;
    s->numPositions = 2;
    s->description = "about";
    // Comes after numPositions, so that the sizes are brought in line with the two positions.
    s->updateSizes();
    s->dimensionsType = DimensionsType::FromFile;
    s->stemCircumference = 31.5;
    s->fixedStemDiameter = 10.5;
    s->stemDiameterFromFilePath = QStringList{"/other/dia.txt", "D1"};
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
    s->sensorName = "S1";
    s->prePulseTemperature = PrePulseTemperatureMethod::AverageLast3Seconds;
    s->hrmAlgorithm = HrmAlgorithm::TMax;
    s->dynagageR = 50.5;
    s->dynagageDx = 4.5;
    s->dynagageKshFixed = true;
    s->dynagageKshInitial = 0.8;
    s->dynagageMinimalFlowPercentage = 5;
    s->dynagageLowFlow = true;
    s->symmetric = true;
    // Index 1 is the second of the two positions. Index 0 would be valid as well, but equals what
    // a missing attribute gives.
    s->kValuePosition = 1;
    s->fluxDensityFormulaSwitchThreshold = 0.05;
    s->fluxDensityYAngle = 10;
    s->flowRateYAngle = 11;
    return s;
}

// Picks the object whose stream() contains the wanted element. Names that match no branch, such as
// Data, Wood or Sensor, belong to a Settings object, and only there does kind matter. A misspelt
// name also ends up there and then fails in missingAttribute(), since no start tag is found for
// it.
std::unique_ptr<Xml> filledObject(const QString& element, int kind)
{
    if (element == "PlotProperties") {
        auto g = std::make_unique<PlotProperties>();
        fillGraph(g.get());
        return g;
    }
    if (element == "TdpDeltaTMax") {
        auto e = std::make_unique<TdpDeltaTMax>();
        // Must not be the type stored as 0, which is what a missing Type is read as.
        e->type = TdpDeltaTMaxType::Manual;
        e->dailyMaximumStartHour = 6.5;
        e->manualValue = 0.1;
        return e;
    }
    if (element == "KValue") {
        auto k = std::make_unique<KValue>();
        k->type = KValueType::Manual;
        k->manualValue = 0.5;
        // Both markers are finite, well inside the -1e+307 and 1e+307 that stand for an open side.
        k->regressionLeftMarkerValue = 0.25;
        k->regressionRightMarkerValue = 0.75;
        return k;
    }
    if (element == "DataFilterRemoveData") {
        auto f = std::make_unique<DataFilterRemoveData>(at(1, 10, 0, 7), at(1, 11, 0, 59),
                                                        DataFilterRemoveData::AboveOrEqual);
        f->aboveValue = 1.5;
        f->belowValue = -2.25;
        f->filterOnSymmetric = true;
        return f;
    }
    if (element == "DataFilterTimeInterpolate") {
        auto f = std::make_unique<DataFilterTimeInterpolate>(at(1, 10, 0, 7), at(1, 11, 0, 59),
                                                             DataFilterTimeInterpolate::BelowOrEqual);
        f->aboveValue = 3.5;
        f->belowValue = 0.125;
        return f;
    }
    if (element == "DataFilterPositionInterpolate") {
        auto f = std::make_unique<DataFilterPositionInterpolate>(at(1, 10, 0, 7), at(1, 11, 0, 59));
        f->positionIndex = 1;
        return f;
    }
    if (element == "DataFilterLinearTransform") {
        auto f = std::make_unique<DataFilterLinearTransform>(at(1, 10, 0, 7), at(1, 11, 0, 59));
        f->multiplier = 0.5;
        f->offset = -1.75;
        return f;
    }
    if (element == "Period") {
        auto p = std::make_unique<Period>(at(1, 10, 0, 7), at(5, 23, 30, 15));
        p->setNumPositions(2);
        // Chosen because it is not stored as 0, the value a missing KValuesBasedOn gives.
        p->kValuesBasedOn = KValuesBasis::MovingWindow;
        p->setKValuesWindowSize(3);
        return p;
    }
    if (element == "Periods") {
        // Two periods are needed so that currentIndex 1 names an existing one and differs from the
        // 0 of a missing attribute.
        auto p = std::make_unique<Periods>();
        p->add(at(1, 0, 0, 0), at(2, 0, 0, 0));
        p->add(at(3, 0, 0, 0), at(4, 0, 0, 0));
        p->currentIndex = 1;
        return p;
    }
    return filledSettings(kind);
}

// Parses over whatever the object already holds; nothing is reset here. That is what lets a test
// see whether a member kept its value or was overwritten.
bool parseText(Xml& object, const QString& text)
{
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    return object.parse(&buffer);
}

// The start tag of the first `element` in a stream() text, unindented.
QString startTag(const QString& text, const QString& element)
{
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        // The character after the name must be a space or ">", so that "Period" does not match a
        // "Periods" tag, nor "Data" a "DataFilters" one.
        if (line.startsWith('<' + element + ' ') || line.startsWith('<' + element + '>'))
            return line;
    }
    // An empty result makes the attribute search fail, which missingAttribute() reports.
    return QString();
}

// The leading space keeps "TitleFontSize" from matching inside "XAxisTitleFontSize". It is also
// part of the match, so removing the match leaves the other attributes separated by one space.
// Group 1 is the value between the quotes.
QRegularExpression attributePattern(const QString& attribute)
{
    return QRegularExpression(' ' + QRegularExpression::escape(attribute) + "=\"([^\"]*)\"");
}

} // namespace

// One data row stands for one attribute. A new stored attribute needs a row here that says which
// of the two reading modes it has.
class TestReadingModes : public QObject
{
    Q_OBJECT

private slots:
    // Once for the whole run is enough, since no test here changes these globals. The empty
    // project folder and fixed documents folder keep the written paths the same on any machine.
    void initTestCase()
    {
        g_fileDateFormat = ProjectDateFormat;
        g_fileTimeFormat = ProjectTimeFormat;
        g_projectFolder.clear();
        g_documentsFolder = "/home/u/Documents";
    }

    void missingAttribute_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<int>("kind");
        // Kept: the member keeps its value; otherwise the value read back.
        QTest::addColumn<QString>("expected");
        // The row's tag joins element and attribute, because names such as XAngle occur under more
        // than one element.
        const auto row = [](const QString& element, const QString& attribute, int kind,
                            const QString& expected) {
            QTest::newRow(qPrintable(element + ' ' + attribute)) << element << attribute << kind << expected;
        };
        row("Settings", "CurrentModuleName", 0, Kept);
        row("Data", "TreeSpecies", 0, Kept);
        row("Data", "TreeIdentifier", 0, Kept);
        row("Data", "DataFileName", 0, Kept); // a loaded path is never replaced by the stored one
        // The filled object has 3 dates, so reading back 0 shows that the member was overwritten,
        // not left alone.
        row("Data", "NumDates", 0, "0");
        row("Data", "NumPositions", 0, "0");
        row("Data", "Description", 0, "");
        for (const char* a : {"DimensionsType", "StemDiameterFromFilePath", "XylemRadius", "SapWoodDepth",
                              "BeyondLastThermistor", "ThermalDiffusivity", "ThermalDiffusivityAdvanced",
                              "SapWoodFreshWeight", "SapWoodDryWeight", "SapWoodFreshVolume", "DynagageKst"})
            row("Wood", a, 0, Kept);
        row("Sensor", "SensorName", 0, "");
        // The kind decides which attributes the Sensor tag carries. A row with the wrong kind
        // fails because the attribute is not in the tag to begin with. These distances are read
        // always, while the method parameters in the rows after them are kept.
        for (const char* a :
             {"ThermocoupleDistance", "FirstThermocoupleDepth", "AxialDistance", "TangentialDistance"})
            row("Sensor", a, SensorKind::Hfd, "0");
        for (const char* a :
             {"ThermocoupleDistanceHrm", "FirstThermocoupleDepthHrm", "ProbeSpacing", "WoundDiameter"})
            row("Sensor", a, SensorKind::HrmVelocities, "0");
        for (const char* a : {"PrePulseTemperature", "HrmAlgorithm", "HrmXLowerThreshold",
                              "HrmXUpperThreshold", "TMaxLowerThreshold", "TMaxUpperThreshold"})
            row("Sensor", a, SensorKind::HrmRawTemperatures, Kept);
        for (const char* a :
             {"DynagageR", "DynagageDx", "DynagageKshFixed", "DynagageKshInitial", "DynagageKshStartHour",
              "DynagageKshStopHour", "DynagageMinimalFlowPercentage", "DynagageLowFlow",
              "DynagageLowFlowDtThreshold", "DynagageLowFlowPinPercentage"})
            row("Sensor", a, SensorKind::Dynagage, Kept);
        for (const char* a : {"TdpThermocoupleDistance", "TdpFirstThermocoupleDepth", "TdpScalingCoefficient",
                              "TdpPowerCoefficient"})
            row("Sensor", a, SensorKind::Tdp, Kept);
        row("Signals", "Symmetric", 0, "0");
        row("K-values", "Position", 0, "0");
        for (const char* a : {"FluxDensityFormulaSwitchThreshold", "RadialProfileSpeed", "XScaleMultiplier",
                              "YScaleMultiplier", "ZScaleMultiplier", "XAngle", "YAngle", "ZAngle", "Zoom"})
            row("FluxDensity", a, 0, Kept);
        for (const char* a : {"XScaleMultiplier", "YScaleMultiplier", "ZScaleMultiplier", "XAngle", "YAngle",
                              "ZAngle", "Zoom"})
            row("FlowRate", a, 0, Kept);

        // The graph mixes both modes: the rows with a value of their own are reset when missing,
        // the ones in the loop below are kept.
        row("PlotProperties", "Name", 0, "");
        row("PlotProperties", "LineStyle", 0, "0");
        row("PlotProperties", "EnableGrid", 0, "0");
        row("PlotProperties", "XAxisAutoscale", 0, "0");
        row("PlotProperties", "XAxisMinimum", 0, "");
        row("PlotProperties", "XAxisMaximum", 0, "");
        row("PlotProperties", "YAxisAutoscale", 0, "0");
        row("PlotProperties", "YAxisMinimum", 0, "0");
        row("PlotProperties", "YAxisMaximum", 0, "0");
        for (const char* a : {"TitleFontSize", "XAxisShowDOY", "XAxisTitleFontSize", "XAxisLabelsFontSize",
                              "YAxisTitleFontSize", "YAxisLabelsFontSize"})
            row("PlotProperties", a, 0, Kept);

        row("TdpDeltaTMax", "Type", 0, "0");
        row("TdpDeltaTMax", "DailyMaximumStartHour", 0, "0");
        row("TdpDeltaTMax", "ManualValue", 0, "0");
        row("KValue", "Type", 0, "0");
        row("KValue", "ManualValue", 0, "0");
        // A missing marker leaves that side of the regression range open.
        row("KValue", "RegressionLeftMarkerValue", 0, "-1e+307");
        // These are the texts stream() gives for the two open bounds, so they must match its
        // number format, exponent sign included.
        row("KValue", "RegressionRightMarkerValue", 0, "1e+307");

        // The four filter elements share the span attributes, and a missing date is written back
        // as an empty text.
        for (const char* f : {"DataFilterRemoveData", "DataFilterTimeInterpolate",
                              "DataFilterPositionInterpolate", "DataFilterLinearTransform"}) {
            row(f, "BeginDateTime", 0, "");
            row(f, "EndDateTime", 0, "");
        }
        for (const char* a : {"RemoveType", "AboveValue", "BelowValue", "FilterOnSymmetric"})
            row("DataFilterRemoveData", a, 0, Kept);
        for (const char* a : {"RemoveType", "AboveValue", "BelowValue"})
            row("DataFilterTimeInterpolate", a, 0, Kept);
        row("DataFilterPositionInterpolate", "PositionIndex", 0, "0");
        row("DataFilterLinearTransform", "Multiplier", 0, "1"); // the identity, never a silent 0
        row("DataFilterLinearTransform", "Offset", 0, "0");

        row("Period", "BeginDateTime", 0, "");
        row("Period", "EndDateTime", 0, "");
        row("Period", "KValuesBasedOn", 0, "0");
        row("Period", "KValuesWindowSize", 0, Kept);
        row("Periods", "CurrentIndex", 0, "0");
    }
    // Writes a filled object, takes one attribute out of the element's start tag, parses the rest
    // into the same object and writes it again. Using the same object is essential: TreeSpecies
    // stays "Fagus" because nothing touches it, while NumDates goes from "3" to "0". A new object
    // would show its defaults and prove nothing about keeping.
    void missingAttribute()
    {
        QFETCH(QString, element);
        QFETCH(QString, attribute);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        std::unique_ptr<Xml> object = filledObject(element, kind);
        // Only the start tag is taken, so child elements play no part in the parse that follows.
        const QString tag = startTag(object->stream(), element);
        const QRegularExpressionMatch before = attributePattern(attribute).match(tag);
        QVERIFY2(before.hasMatch(), qPrintable(tag));
        // Only a value that is neither empty nor the one a missing attribute
        // gives tells the two reading modes apart.
        QVERIFY(!before.captured(1).isEmpty() && before.captured(1) != "0" && before.captured(1) != expected);

        QString shortened = tag;
        shortened.remove(attributePattern(attribute));
        // Closes the lone tag so that it parses without its end tag: <Data NumDates="3"> becomes
        // <Data NumDates="3"/>. The character before ">" must not be a slash, so a tag that is
        // already closed is left as it is.
        shortened.replace(QRegularExpression("([^/])>$"), "\\1/>");
        // Parts of a Settings object are read inside a Settings root and have to be wrapped. The
        // Settings tag itself and the objects of other classes are their own root.
        const bool inSettings = dynamic_cast<Settings*>(object.get()) && element != "Settings";
        QVERIFY(parseText(*object, inSettings ? "<Settings>" + shortened + "</Settings>" : shortened));

        const QString after =
            attributePattern(attribute).match(startTag(object->stream(), element)).captured(1);
        // For a kept attribute the text from before the removal is the expected one; otherwise the
        // row's own value is.
        QCOMPARE(after, expected == Kept ? before.captured(1) : expected);
    }
};

CORVANE_TEST_MAIN(TestReadingModes)
#include "tst_readingmodes.moc"
