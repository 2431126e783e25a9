/*
 * Drives the Settings window through its own widgets and checks what one edit does to the stored
 * settings, the visible fields, the message boxes and the signals sent. Each test builds a sensor
 * with SettingsFixture, changes it where needed, hands it to a new SettingsDockWidget and only
 * then acts on a field. The table in edit_data() covers single edits that edit() can judge by
 * numbers, texts, boxes and signal names. The remaining tests cover what the table cannot express:
 * hidden or disabled widgets, flags, free text, several edits in a row, and drops from the files
 * list.
 */
#include "File.h"
#include "Files.h"
#include "ScriptedPrompts.h"
#include "SettingsDockWidget.h"
#include "SettingsFixture.h"
#include "SignalRecorder.h"
#include "TestMain.h"

#include <QMimeData>

#include <cmath>
#include <functional>

namespace
{
// The request lists an edit sends, by the names the window's signals have.
const QString FD = "updateFluxDensityGuiRequired", FD3 = "updateFluxDensity3DGuiRequired",
              FR = "updateFlowRateGuiRequired", FR3 = "updateFlowRate3DGuiRequired",
              QV = "updateVisualizeQuickViewRequired", VI = "updateVisualizeRequired", SAVE = "saveRequired",
              CONTEXT = "updateContextGuiRequired", SIGNALS = "updateSignalsGuiRequired",
              FILES = "updateFilesGuiPositionsRequired";
// Objects at namespace scope in one file are built in the order they are written, so the name
// constants above have to stay ahead of the lists that copy them. The lists are compared whole, so
// the order of the names counts as much as their presence.
const QStringList Save{SAVE};
// The first name is the recalculation stage and the refreshes follow it. Geometry edits outside
// the Dynagage rows start at the flow rate, yet still refresh the flux density views.
const QStringList GeometryOther{"recalculateFromFlowRate", FD, FD3, FR, FR3, QV, VI, SAVE};
// The Dynagage counterpart of the list above: it starts at the calculations and has no flux
// density refresh.
const QStringList GeometryDynagage{"recalculateFromCalculations", FR, FR3, QV, VI, SAVE};
// Differs from GeometryOther only in its first name. The axial and tangential distances of the HFD
// sensor expect this list too.
const QStringList Sapwood{"recalculateFromFluxDensityOrVelocity", FD, FD3, FR, FR3, QV, VI, SAVE};
// Only the flow rate views are refreshed here; flux density is left alone because the setting
// concerns the step after it.
const QStringList FlowProfile{"recalculateFromFlowRate", FR, FR3, QV, VI, SAVE};
// CONTEXT comes directly after the recalculation here, while the position lists below have it near
// the end. Moving it breaks the comparison even though the same names are sent.
const QStringList Thermal{"recalculateFromFluxDensityOrVelocity", CONTEXT, FD, FD3, FR, FR3, QV, VI, SAVE};
const QStringList Dynagage{
    "recalculateFromCalculations", "updateCalculationsGuiRequired", FR, FR3, QV, VI, SAVE};
// Same as Thermal except for the earlier starting stage, so the first name alone tells the two
// apart in a failing row.
const QStringList RawVelocity{"recalculateFromRawVelocity", CONTEXT, FD, FD3, FR, FR3, QV, VI, SAVE};
// Equals Positions with the two K value refreshes added after SIGNALS; the HFD position rows
// expect it, the HRM and TDP ones the shorter list.
const QStringList PositionsHfd{"recalculateFromFlowRate",
                               SIGNALS,
                               "updateKValuesGuiRequired",
                               "updateKValuesVisualizeGuiRequired",
                               FD,
                               FD3,
                               FR,
                               FR3,
                               QV,
                               VI,
                               CONTEXT,
                               FILES,
                               SAVE};
const QStringList Positions{
    "recalculateFromFlowRate", SIGNALS, FD, FD3, FR, FR3, QV, VI, CONTEXT, FILES, SAVE};
// Thermal with SIGNALS inserted before CONTEXT.
const QStringList DeltaTMax{
    "recalculateFromFluxDensityOrVelocity", SIGNALS, CONTEXT, FD, FD3, FR, FR3, QV, VI, SAVE};
// Builds the list for a change of where the dimensions come from. The stage depends on the sensor:
// Dynagage starts at the calculations, the HFD row at the flow rate, and in that case the result
// equals Positions.
QStringList dimensions(const QString& stage)
{
    return {stage, SIGNALS, FD, FD3, FR, FR3, QV, VI, CONTEXT, FILES, SAVE};
}

// The members the table sets and reads, by name.
using Member = std::function<double&(Settings&)>;
// Expands to one key and value pair of the map below. The key is the member's own spelling, so a
// renamed member changes its key as well and the rows have to follow. The returned reference lets
// one entry serve both for presetting and for reading back, and it limits the map to members of
// type double.
#define MEMBER(name)                                                                                         \
    {                                                                                                        \
#name, [](Settings & s) -> double& { return s.name; }                                                \
    }
// Looking up a name that is not listed gives an empty function, and calling that throws
// std::bad_function_call. A new numeric setting therefore needs an entry here before a row can
// preset or check it.
const QMap<QString, Member> Members = {MEMBER(stemCircumference),
                                       MEMBER(fixedStemDiameter),
                                       MEMBER(barkThickness),
                                       MEMBER(fixedXylemRadius),
                                       MEMBER(sapWoodDepth),
                                       MEMBER(thermalDiffusivity),
                                       MEMBER(sapWoodFreshWeight),
                                       MEMBER(sapWoodDryWeight),
                                       MEMBER(sapWoodFreshVolume),
                                       MEMBER(dynagageKst),
                                       MEMBER(axialDistance),
                                       MEMBER(tangentialDistance),
                                       MEMBER(thermocoupleDistance),
                                       MEMBER(firstThermocoupleDepth),
                                       MEMBER(thermocoupleDistanceHrm),
                                       MEMBER(firstThermocoupleDepthHrm),
                                       MEMBER(probeSpacing),
                                       MEMBER(woundDiameter),
                                       MEMBER(hrmXLowerThreshold),
                                       MEMBER(hrmXUpperThreshold),
                                       MEMBER(tMaxLowerThreshold),
                                       MEMBER(tMaxUpperThreshold),
                                       MEMBER(dynagageR),
                                       MEMBER(dynagageDx),
                                       MEMBER(dynagageKshInitial),
                                       MEMBER(dynagageKshStartHour),
                                       MEMBER(dynagageKshStopHour),
                                       MEMBER(dynagageMinimalFlowPercentage),
                                       MEMBER(dynagageLowFlowDtThreshold),
                                       MEMBER(dynagageLowFlowPinPercentage),
                                       MEMBER(tdpFirstThermocoupleDepth),
                                       MEMBER(tdpThermocoupleDistance),
                                       MEMBER(tdpScalingCoefficient),
                                       MEMBER(tdpPowerCoefficient)};
#undef MEMBER

// Sets integers and flags of the sensor as well as the numbers above.
void preset(Settings& settings, const QVariantMap& values)
{
    // Values go straight into the settings without the window's corrections. A preset bark of 0.5
    // does not change the xylem radius, for example, so a row can start from a geometry the window
    // itself would adjust.
    for (auto it = values.begin(); it != values.end(); ++it) {
        // These three members are two integers and a string, so they cannot be in the map of
        // doubles and have to be caught before the lookup at the end.
        if (it.key() == "dimensionsType")
            settings.dimensionsType = it.value().toInt();
        else if (it.key() == "hrmAlgorithm")
            settings.hrmAlgorithm = it.value().toInt();
        else if (it.key() == "treeSpecies")
            settings.treeSpecies = it.value().toString();
        else
            Members.value(it.key())(settings) = it.value().toDouble();
    }
}

// Does to the field what the user does: types and leaves a line edit,
// chooses an item, clicks a box, steps a spin box.
void act(QWidget* field, const QString& input)
{
    // The chain picks the gesture from the widget's real type. A widget of a type not listed here
    // is silently left untouched, so a new kind of field needs its own branch.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(input);
        // Setting the text from code does not emit editingFinished, which Qt sends when the user
        // presses Enter or leaves the field, so it is sent by hand.
        emit edit->editingFinished();
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        // The input is the item's index, not its text.
        combo->setCurrentIndex(input.toInt());
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Sending
        // it even for an unchanged index copies a user who picks the same item again, which the
        // rows ending in "again" depend on.
        emit combo->activated(input.toInt());
    } else if (auto* box = qobject_cast<QCheckBox*>(field)) {
        // The input is ignored: a click toggles the box, so the result depends on its state
        // before.
        box->click();
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(field)) {
        // Setting a spin box to the value it already has emits no valueChanged, so a row that
        // expects requests must use a number other than the loaded one. The box also rounds to its
        // decimals and clamps to its range.
        spin->setValue(input.toDouble());
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        // Replacing the text emits textChanged, so no signal has to be added by hand here.
        text->setPlainText(input);
    }
}

// Compares with a tolerance relative to the larger number: around 62.83 a difference of about
// 6e-11 still passes. An expected 0 matches only an exact 0, because the tolerance shrinks with
// the other value, and NaN matches nothing.
bool same(double a, double b)
{
    // The plain comparison comes first because the difference of two equal infinities is NaN and
    // would fail the second test.
    return a == b || std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// These digits give the double closest to pi, so products such as 20 * Pi stay well inside the
// tolerance of same().
const double Pi = 3.141592653589793;
} // namespace

// Every edit of the Settings window: what it stores, what it writes back into
// the fields, the box that refuses or corrects it, and the requests it sends.
class TestSettingsEdits : public QObject
{
    Q_OBJECT

    Settings m_blank;
    // Every window is constructed with this and m_blank, then given the sensor of the test. As
    // members of the test object they outlive the windows that hold their addresses.
    DataContainer m_none;

private slots:
    // Names and types of the columns must match the QFETCH lines in edit(). The kind is 0 for HFD,
    // 1 and 2 for HRM with velocities or raw temperatures, 3 for Dynagage and 4 for TDP. Keys of
    // "before" and "stored" are setting names, keys of "texts" are object names of line edits. An
    // empty request list is a real expectation: the edit must send nothing.
    void edit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("texts");
        QTest::addColumn<QStringList>("boxes"); // "title|text"
        QTest::addColumn<QStringList>("requests");
        // Expected where a new radius falls below the sapwood depth. In the first geometry row a
        // circumference of 10 gives a diameter of 10 / Pi = 3.1831; half of it less the bark of
        // 0.5 is 1.09155, so a sapwood depth of 1.5 is lowered to that.
        const QString tooLarge =
            "Sapwood depth problem|The sapwood depth cannot be larger than the xylem radius.";
        const QString noNumber = "Input problem|Please type a number.";
        // The typed parameters turn the brace lists of the rows into maps and string lists, which
        // the stream operator could not do by itself. The values have to be streamed in the order
        // in which the columns were added.
        const auto row = [](const char* name, int kind, const QVariantMap& before, const QString& field,
                            const QString& input, const QVariantMap& stored, const QVariantMap& texts,
                            const QStringList& boxes, const QStringList& requests) {
            QTest::newRow(name) << kind << before << field << input << stored << texts << boxes << requests;
        };

        // Data page.
        row("species", 0, {}, "m_treeSpeciesLineEdit", "Fagus", {}, {}, {}, Save);
        // Leaving the field without a change must not ask for a save.
        row("species unchanged", 0, {{"treeSpecies", "Fagus"}}, "m_treeSpeciesLineEdit", "Fagus", {}, {}, {},
            {});
        // Only the request is checked here, since the map of members holds numbers;
        // textFieldsStoredAsTyped() checks the stored text and its leading space.
        row("identifier", 0, {}, "m_treeIdentifierLineEdit", " T 12", {}, {}, {}, Save);
        row("description", 0, {}, "m_descriptionTextEdit", "North side", {}, {}, {}, Save);

        // Dimensions, with the stem geometry kept consistent.
        row("circumference lowers the sapwood", 0, {{"barkThickness", 0.5}, {"sapWoodDepth", 1.5}},
            "m_stemCircumferenceLineEdit", "10",
            {{"stemCircumference", 10.0},
             {"fixedStemDiameter", 10 / Pi},
             {"fixedXylemRadius", 1.0915494309189535},
             {"sapWoodDepth", 1.0915494309189535}},
            {{"m_stemDiameterLineEdit", "3.1831"},
             {"m_xylemRadiusLineEdit", "1.09155"},
             {"m_sapWoodDepthLineEdit", "1.09155"}},
            {tooLarge}, GeometryOther);
        // The radius is 20 / 2 - 0.5 = 9.5 and the circumference 20 * Pi, shown with six
        // significant digits as 62.8319. The sapwood depth of 1 still fits inside the radius, so
        // it stays and no box appears.
        row("diameter", 0, {{"barkThickness", 0.5}}, "m_stemDiameterLineEdit", "20",
            {{"fixedStemDiameter", 20.0},
             {"fixedXylemRadius", 9.5},
             {"stemCircumference", 20 * Pi},
             {"sapWoodDepth", 1.0}},
            {{"m_xylemRadiusLineEdit", "9.5"}, {"m_stemCircumferenceLineEdit", "62.8319"}}, {},
            GeometryOther);
        // For a Dynagage gauge the sapwood depth follows the radius upwards as well, from 1 to 9.5
        // in the same geometry that leaves it alone for HFD, and without a box.
        row("Dynagage diameter moves the sapwood", 3, {{"barkThickness", 0.5}}, "m_stemDiameterLineEdit",
            "20", {{"fixedXylemRadius", 9.5}, {"sapWoodDepth", 9.5}}, {{"m_sapWoodDepthLineEdit", "9.5"}}, {},
            GeometryDynagage);
        // Here the sapwood depth wins over the typed number: 0.8 is raised to 1.2, and the
        // diameter becomes 2 * (1.2 + 0.5) = 3.4. When the diameter or circumference is edited, it
        // is the sapwood that gives way.
        row("radius raised to the sapwood", 0, {{"barkThickness", 0.5}, {"sapWoodDepth", 1.2}},
            "m_xylemRadiusLineEdit", "0.8",
            {{"fixedXylemRadius", 1.2},
             {"fixedStemDiameter", 3.4},
             {"stemCircumference", 3.4 * Pi},
             {"sapWoodDepth", 1.2}},
            {{"m_xylemRadiusLineEdit", "1.2"}, {"m_stemDiameterLineEdit", "3.4"}},
            {"Xylem radius problem|The xylem radius cannot be smaller than the sapwood depth."},
            GeometryOther);
        // The comparison goes by number, so 6.30 against a stored 6.3 is no edit. Recalculating
        // would show, because the fixture's diameter of 2 corresponds to 6.2832 rather than 6.3.
        row("same number, other text", 0, {}, "m_stemCircumferenceLineEdit", "6.30",
            {{"stemCircumference", 6.3}}, {}, {}, {});
        // The field shows 3.1831 for a stored 3.18309886. Finishing the edit with just that text
        // stores the rounded number and recalculates, because the numbers differ although the text
        // does not.
        row("shown diameter stored as shown", 0, {{"fixedStemDiameter", 10 / Pi}}, "m_stemDiameterLineEdit",
            "3.1831", {{"fixedStemDiameter", 3.1831}, {"stemCircumference", 3.1831 * Pi}}, {}, {},
            GeometryOther);
        // The pattern of all refused input: one box, the setting unchanged, the old value written
        // back into the field and no request.
        row("negative circumference", 0, {}, "m_stemCircumferenceLineEdit", "-1",
            {{"stemCircumference", 6.3}}, {{"m_stemCircumferenceLineEdit", "6.3"}},
            {"Stem circumference problem|The stem circumference cannot be negative."}, {});
        row("circumference no number", 0, {}, "m_stemCircumferenceLineEdit", "abc",
            {{"stemCircumference", 6.3}, {"fixedStemDiameter", 2.0}},
            {{"m_stemCircumferenceLineEdit", "6.3"}}, {"Stem circumference problem|Please type a number."},
            {});
        // Qt's number parsing accepts the words nan and inf, so a successful conversion alone is
        // not enough. Both must be refused like ordinary text, here and in the next row.
        row("circumference nan", 0, {}, "m_stemCircumferenceLineEdit", "nan", {{"stemCircumference", 6.3}},
            {{"m_stemCircumferenceLineEdit", "6.3"}}, {"Stem circumference problem|Please type a number."},
            {});
        row("diameter inf", 0, {}, "m_stemDiameterLineEdit", "inf", {{"fixedStemDiameter", 2.0}},
            {{"m_stemDiameterLineEdit", "2"}}, {"Stem diameter problem|Please type a number."}, {});
        row("negative radius", 0, {}, "m_xylemRadiusLineEdit", "-0.5", {{"fixedXylemRadius", 1.0}},
            {{"m_xylemRadiusLineEdit", "1"}}, {"Xylem radius problem|The xylem radius cannot be negative."},
            {});
        // The radius drops to 2 / 2 - 0.5 = 0.5, which takes the sapwood depth of 1 down with it
        // and brings up the box.
        row("bark, fixed", 0, {}, "m_barkThicknessLineEdit", "0.5",
            {{"barkThickness", 0.5}, {"fixedXylemRadius", 0.5}, {"sapWoodDepth", 0.5}},
            {{"m_xylemRadiusLineEdit", "0.5"}, {"m_sapWoodDepthLineEdit", "0.5"}}, {tooLarge}, GeometryOther);
        // With dimensions from file the bark is stored and the requests go out, but the fixed
        // radius is not derived again and stays 1.
        row("bark, from file", 0, {{"dimensionsType", 1}}, "m_barkThicknessLineEdit", "0.5",
            {{"barkThickness", 0.5}, {"fixedXylemRadius", 1.0}}, {{"m_xylemRadiusLineEdit", "1"}}, {},
            GeometryOther);
        row("negative bark", 4, {}, "m_barkThicknessLineEdit", "-0.1", {{"barkThickness", 0.0}},
            {{"m_barkThicknessLineEdit", "0"}},
            {"Bark thickness problem|The bark thickness cannot be negative."}, {});
        row("sapwood", 0, {}, "m_sapWoodDepthLineEdit", "0.8", {{"sapWoodDepth", 0.8}}, {}, {}, Sapwood);
        // A corrected value still counts as an edit. The 5 is cut to the radius of 1, which is
        // also what was stored before, and the requests are sent all the same, unlike after a
        // refusal.
        row("sapwood lowered to the radius", 0, {}, "m_sapWoodDepthLineEdit", "5", {{"sapWoodDepth", 1.0}},
            {{"m_sapWoodDepthLineEdit", "1"}}, {tooLarge}, Sapwood);
        // The fixed radius is no limit while the dimensions come from a file, so 5 is kept without
        // a box.
        row("sapwood, from file", 2, {{"dimensionsType", 1}}, "m_sapWoodDepthLineEdit", "5",
            {{"sapWoodDepth", 5.0}}, {}, {}, Sapwood);
        row("negative sapwood", 0, {}, "m_sapWoodDepthLineEdit", "-1", {{"sapWoodDepth", 1.0}},
            {{"m_sapWoodDepthLineEdit", "1"}},
            {"Sapwood depth problem|The sapwood depth cannot be negative."}, {});
        row("sapwood no number", 0, {}, "m_sapWoodDepthLineEdit", "abc", {{"sapWoodDepth", 1.0}},
            {{"m_sapWoodDepthLineEdit", "1"}}, {"Sapwood depth problem|Please type a number."}, {});
        // The new type is an integer and has no entry in the map, so this row checks the requests
        // only; dimensionsTypeSwitchesRows() checks the stored type.
        row("dimensions from file", 0, {}, "m_dimensionsTypeComboBox", "1", {}, {}, {},
            dimensions("recalculateFromFlowRate"));
        row("Dynagage dimensions from file", 3, {}, "m_dimensionsTypeComboBox", "1", {}, {}, {},
            dimensions("recalculateFromCalculations"));
        row("dimensions type again", 0, {}, "m_dimensionsTypeComboBox", "0", {}, {}, {}, {});
        row("beyond last thermistor", 1, {}, "m_beyondLastThermistorComboBox", "1", {}, {}, {}, FlowProfile);

        // Thermal properties.
        row("diffusivity", 0, {}, "m_thermalDiffusivityLineEdit", "0.003", {{"thermalDiffusivity", 0.003}},
            {}, {}, Thermal);
        row("diffusivity no number", 0, {}, "m_thermalDiffusivityLineEdit", "fast",
            {{"thermalDiffusivity", 0.0025}}, {{"m_thermalDiffusivityLineEdit", "0.0025"}}, {noNumber}, {});
        // The input is empty because a click needs none. The flag itself is checked in
        // advancedCalculationOpensTheSample().
        row("advanced calculation", 0, {}, "m_thermalDiffusivityAdvancedCheckBox", "", {}, {}, {}, Thermal);
        row("fresh weight", 1, {}, "m_sapWoodFreshWeightLineEdit", "2", {{"sapWoodFreshWeight", 2.0}}, {}, {},
            Thermal);
        // Zero is refused along with negative numbers for this field, with a text of its own
        // instead of the message for input that is no number.
        row("dry weight 0", 0, {}, "m_sapWoodDryWeightLineEdit", "0", {{"sapWoodDryWeight", 0.5}},
            {{"m_sapWoodDryWeightLineEdit", "0.5"}},
            {"Input problem|Sap wood dry weight must be larger than 0."}, {});
        row("fresh volume empty", 0, {}, "m_sapWoodFreshVolumeLineEdit", "", {{"sapWoodFreshVolume", 1.0}},
            {{"m_sapWoodFreshVolumeLineEdit", "1"}}, {noNumber}, {});
        row("Kst", 3, {}, "m_dynagageKstLineEdit", "0.42", {{"dynagageKst", 0.42}}, {}, {}, Dynagage);
        // The preset gives the refused edit a known number to restore, so the row does not depend
        // on the fixture's own Kst.
        row("Kst 0", 3, {{"dynagageKst", 0.54}}, "m_dynagageKstLineEdit", "0", {{"dynagageKst", 0.54}},
            {{"m_dynagageKstLineEdit", "0.54"}}, {"Input problem|Kst must be larger than 0."}, {});

        // HFD sensor.
        row("axial distance", 0, {}, "m_axialDistanceLineEdit", "1.6", {{"axialDistance", 1.6}}, {}, {},
            Sapwood);
        row("tangential distance", 0, {}, "m_tangentialDistanceLineEdit", "0.4",
            {{"tangentialDistance", 0.4}}, {}, {}, Sapwood);
        // HFD and HRM keep separate distances. The second stored value proves that editing one
        // leaves the other at 1.5; the first HRM row checks the opposite direction.
        row("HFD thermistor distance", 0, {}, "m_thermocoupleDistanceLineEdit", "1.2",
            {{"thermocoupleDistance", 1.2}, {"thermocoupleDistanceHrm", 1.5}}, {}, {}, PositionsHfd);
        row("HFD first depth", 0, {}, "m_firstThermocoupleDepthLineEdit", "0.6",
            {{"firstThermocoupleDepth", 0.6}}, {}, {}, PositionsHfd);
        // 1e400 is beyond the range of a double, which ends near 1.8e308, and must be refused as
        // no number rather than stored as infinity.
        row("HFD distance infinite", 0, {}, "m_thermocoupleDistanceLineEdit", "1e400",
            {{"thermocoupleDistance", 1.0}}, {{"m_thermocoupleDistanceLineEdit", "1"}}, {noNumber}, {});

        // HRM sensors.
        row("HRM thermistor distance", 2, {}, "m_thermocoupleDistanceHrmLineEdit", "2",
            {{"thermocoupleDistanceHrm", 2.0}, {"thermocoupleDistance", 1.0}}, {}, {}, Positions);
        row("HRM first depth", 1, {}, "m_firstThermocoupleDepthHrmLineEdit", "1",
            {{"firstThermocoupleDepthHrm", 1.0}, {"firstThermocoupleDepth", 0.5}}, {}, {}, Positions);
        // The window turns the index into a distance: item 1 stands for 0.6 and item 0 for 0.5.
        // With velocities as input the recalculation starts at flux density or velocity, while the
        // next row with raw temperatures starts at the raw velocity.
        row("probe spacing, velocities", 1, {}, "m_probeSpacingComboBox", "1", {{"probeSpacing", 0.6}}, {},
            {}, Thermal);
        row("probe spacing, raw temperatures", 2, {}, "m_probeSpacingComboBox", "1", {{"probeSpacing", 0.6}},
            {}, {}, RawVelocity);
        // Item 0 is the spacing already stored, so choosing it again sends nothing.
        row("probe spacing again", 2, {}, "m_probeSpacingComboBox", "0", {{"probeSpacing", 0.5}}, {}, {}, {});
        // Item 3 stores 0.2. Even with raw temperatures this edit starts at the later stage,
        // unlike the probe spacing.
        row("wound diameter", 2, {}, "m_woundDiameterComboBox", "3", {{"woundDiameter", 0.2}}, {}, {},
            Thermal);
        row("pre-pulse temperature", 2, {}, "m_prePulseTemperatureComboBox", "0", {}, {}, {}, RawVelocity);
        row("algorithm", 2, {}, "m_hrmAlgorithmComboBox", "4", {}, {}, {}, RawVelocity);
        row("algorithm again", 2, {{"hrmAlgorithm", 4}}, "m_hrmAlgorithmComboBox", "4", {}, {}, {}, {});
        // The two thresholds are not held in order: 0.9 is stored above an upper threshold of
        // 0.83, with no box and no change to the other one.
        row("HRMX lower above upper", 2, {}, "m_hrmXLowerThresholdLineEdit", "0.9",
            {{"hrmXLowerThreshold", 0.9}, {"hrmXUpperThreshold", 0.83}}, {}, {}, RawVelocity);
        row("HRMX upper", 2, {}, "m_hrmXUpperThresholdLineEdit", "0.8", {{"hrmXUpperThreshold", 0.8}}, {}, {},
            RawVelocity);
        row("TMAX lower", 2, {}, "m_tMaxLowerThresholdLineEdit", "0.4", {{"tMaxLowerThreshold", 0.4}}, {}, {},
            RawVelocity);
        row("TMAX upper", 2, {}, "m_tMaxUpperThresholdLineEdit", "0.9", {{"tMaxUpperThreshold", 0.9}}, {}, {},
            RawVelocity);

        // Dynagage gauge.
        row("R", 3, {}, "m_dynagageRLineEdit", "80", {{"dynagageR", 80.0}}, {}, {}, Dynagage);
        row("R 0", 3, {{"dynagageR", 80.0}}, "m_dynagageRLineEdit", "0", {{"dynagageR", 80.0}},
            {{"m_dynagageRLineEdit", "80"}}, {"Input problem|R must be larger than 0."}, {});
        row("R no number", 3, {{"dynagageR", 80.0}}, "m_dynagageRLineEdit", "abc", {{"dynagageR", 80.0}},
            {{"m_dynagageRLineEdit", "80"}}, {noNumber}, {});
        row("dX negative", 3, {{"dynagageDx", 4.0}}, "m_dynagageDxLineEdit", "-4", {{"dynagageDx", 4.0}},
            {{"m_dynagageDxLineEdit", "4"}}, {"Input problem|dX must be larger than 0."}, {});
        row("initial Ksh 0", 3, {{"dynagageKshInitial", 0.8}}, "m_dynagageKshLineEdit", "0",
            {{"dynagageKshInitial", 0.8}}, {{"m_dynagageKshLineEdit", "0.8"}},
            {"Input problem|Initial Ksh must be larger than 0."}, {});
        row("initial Ksh", 3, {}, "m_dynagageKshLineEdit", "0.9", {{"dynagageKshInitial", 0.9}}, {}, {},
            Dynagage);
        row("fixed Ksh", 3, {}, "m_dynagageKshFixedCheckBox", "", {}, {}, {}, Dynagage);
        row("Ksh start", 3, {}, "m_dynagageKshIntervalStartDoubleSpinBox", "6",
            {{"dynagageKshStartHour", 6.0}}, {}, {}, Dynagage);
        // The interval may end before it starts; the stop hour is stored without a box and the
        // start hour is not consulted.
        row("Ksh stop before start", 3, {}, "m_dynagageKshIntervalStopDoubleSpinBox", "2",
            {{"dynagageKshStopHour", 2.0}}, {}, {}, Dynagage);
        row("minimum flow", 3, {}, "m_dynagageMinimalFlowPercentageDoubleSpinBox", "12.5",
            {{"dynagageMinimalFlowPercentage", 12.5}}, {}, {}, Dynagage);
        row("low flow", 3, {}, "m_dynagageLowFlowCheckBox", "", {}, {}, {}, Dynagage);
        row("low flow threshold", 3, {}, "m_dynagageLowFlowDtThresholdLineEdit", "0.5",
            {{"dynagageLowFlowDtThreshold", 0.5}}, {}, {}, Dynagage);
        row("low flow Pin percentage", 3, {}, "m_dynagageLowFlowPinPercentageLineEdit", "25",
            {{"dynagageLowFlowPinPercentage", 25.0}}, {}, {}, Dynagage);

        // Thermal dissipation probes.
        row("TDP first depth", 4, {}, "m_tdpFirstThermocoupleDepthLineEdit", "0.2",
            {{"tdpFirstThermocoupleDepth", 0.2}}, {}, {}, Positions);
        row("TDP first depth 0", 4, {}, "m_tdpFirstThermocoupleDepthLineEdit", "0",
            {{"tdpFirstThermocoupleDepth", 0.15}}, {{"m_tdpFirstThermocoupleDepthLineEdit", "0.15"}},
            {"Input problem|The first thermocouple depth must be larger than 0."}, {});
        row("TDP distance negative", 4, {}, "m_tdpThermocoupleDistanceLineEdit", "-1",
            {{"tdpThermocoupleDistance", 0.5}}, {{"m_tdpThermocoupleDistanceLineEdit", "0.5"}},
            {"Input problem|The thermocouple distance must be larger than 0."}, {});
        row("TDP scaling", 4, {}, "m_tdpScalingCoefficientLineEdit", "0.012",
            {{"tdpScalingCoefficient", 0.012}}, {}, {}, Thermal);
        row("TDP scaling 0", 4, {}, "m_tdpScalingCoefficientLineEdit", "0",
            {{"tdpScalingCoefficient", 0.0119}}, {{"m_tdpScalingCoefficientLineEdit", "0.0119"}},
            {"Input problem|The scaling coefficient must be larger than 0."}, {});
        row("TDP power 0", 4, {}, "m_tdpPowerCoefficientLineEdit", "0", {{"tdpPowerCoefficient", 1.231}},
            {{"m_tdpPowerCoefficientLineEdit", "1.231"}},
            {"Input problem|The power coefficient must be larger than 0."}, {});
        row("TDP power", 4, {}, "m_tdpPowerCoefficientLineEdit", "1.3", {{"tdpPowerCoefficient", 1.3}}, {},
            {}, Thermal);
    }

    // Runs one row of the table. The checks go from boxes to requests to values and texts, and the
    // first failing one ends the row.
    void edit()
    {
        QFETCH(int, kind);
        QFETCH(QVariantMap, before);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, texts);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, requests);
        SettingsFixture sensor(kind);
        // Has to happen before the window gets the sensor, since the fields are filled from the
        // settings at that point.
        preset(sensor.settings, before);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        ScriptedPrompts prompts;
        // One expected critical box for each listed one. Titles and texts are compared later from
        // the records, so a wrong text shows up as a readable difference.
        for (int i = 0; i < boxes.size(); ++i)
            prompts.expect(Prompts::Kind::Critical);
        // Created after the sensor is set, so signals sent while the fields are being filled are
        // not counted as requests of the edit.
        SignalRecorder recorder(&window);
        auto* widget = window.findChild<QWidget*>(field);
        // Without this check a misspelt field name would pass through act() unnoticed, as no cast
        // matches a null pointer.
        QVERIFY2(widget, qPrintable(field));

        act(widget, input);

        // Joins each record in the "title|text" form of the table, so that a missing, extra or
        // reordered box fails in one comparison.
        QStringList shown;
        for (const ScriptedPrompts::Record& record : prompts.records())
            shown << record.title + "|" + record.text;
        QCOMPARE(shown, boxes);
        VERIFY_PROMPTS_DONE(prompts);
        QCOMPARE(recorder.names, requests);
        // Reads the object the window was given, so the edit must have arrived in the sensor's own
        // settings. Members that a row does not list are not checked.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const double value = Members.value(it.key())(sensor.settings);
            // Seventeen significant digits identify a double, so the message shows differences
            // that the usual six would hide.
            QVERIFY2(same(value, it.value().toDouble()),
                     qPrintable(QString("%1 = %2").arg(it.key()).arg(value, 0, 'g', 17)));
        }
        // Fields that a row does not list are not checked. Each key must be the object name of a
        // line edit in the window.
        for (auto it = texts.begin(); it != texts.end(); ++it)
            QCOMPARE(window.findChild<QLineEdit*>(it.key())->text(), it.value().toString());
    }

    // Covers the two texts the table cannot read back: neither the leading space nor the line
    // break may be trimmed or changed.
    void textFieldsStoredAsTyped()
    {
        SettingsFixture sensor(SensorKind::Hfd);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        act(window.m_treeIdentifierLineEdit, " T 12");
        act(window.m_descriptionTextEdit, "North side\nat 1.3 m");
        QCOMPARE(sensor.settings.treeIdentifier, QString(" T 12"));
        QCOMPARE(sensor.settings.description, QString("North side\nat 1.3 m"));
    }

    void dimensionsTypeSwitchesRows()
    {
        SettingsFixture sensor(SensorKind::Hfd);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        act(window.m_dimensionsTypeComboBox, "1");
        QCOMPARE(sensor.settings.dimensionsType, 1);
        // The window is not shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether the widget itself was hidden.
        QVERIFY(window.m_stemCircumferenceLineEdit->isHidden());
        QVERIFY(window.m_xylemRadiusLabel->isHidden());
        QVERIFY(!window.m_stemDiameterFromFileLineEdit->isHidden());
        // Going back in the same window shows that the switch undoes itself and does not depend on
        // loading a sensor.
        act(window.m_dimensionsTypeComboBox, "0");
        QVERIFY(!window.m_stemDiameterLineEdit->isHidden());
        QVERIFY(window.m_stemDiameterFromFileLabel->isHidden());
    }

    void advancedCalculationOpensTheSample_data()
    {
        QTest::addColumn<int>("kind");
        // Tells whether the sample fields stay open once the advanced calculation is off: they
        // close for HFD and remain editable for HRM.
        QTest::addColumn<bool>("sampleWhenOff");
        QTest::newRow("HFD") << 0 << false;
        QTest::newRow("HRM") << 2 << true;
    }

    void advancedCalculationOpensTheSample()
    {
        QFETCH(int, kind);
        QFETCH(bool, sampleWhenOff);
        SettingsFixture sensor(kind);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        // Relies on the fixture starting with the flag off; the first click then turns it on and
        // the second one off.
        act(window.m_thermalDiffusivityAdvancedCheckBox, "");
        QVERIFY(sensor.settings.thermalDiffusivityAdvanced);
        QVERIFY(!window.m_thermalDiffusivityLineEdit->isEnabled());
        QVERIFY(window.m_sapWoodDryWeightLineEdit->isEnabled());
        act(window.m_thermalDiffusivityAdvancedCheckBox, "");
        QVERIFY(!sensor.settings.thermalDiffusivityAdvanced);
        QVERIFY(window.m_thermalDiffusivityLineEdit->isEnabled());
        QCOMPARE(window.m_sapWoodDryWeightLineEdit->isEnabled(), sampleWhenOff);
    }

    void algorithmShowsItsThresholds()
    {
        SettingsFixture sensor(SensorKind::HrmRawTemperatures);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        act(window.m_hrmAlgorithmComboBox, "4");
        QCOMPARE(sensor.settings.hrmAlgorithm, int(HrmAlgorithm::TMax));
        // The page names count from 1 and the algorithms from 0, so algorithm 4 belongs to page_5
        // and algorithm 1 to page_2.
        QCOMPARE(window.m_hrmAlgorithmSettingsStackedWidget->currentWidget()->objectName(),
                 QString("page_5"));
        act(window.m_hrmAlgorithmComboBox, "1");
        QCOMPARE(window.m_hrmAlgorithmSettingsStackedWidget->currentWidget()->objectName(),
                 QString("page_2"));
    }

    void kshFixedHidesTheInterval()
    {
        SettingsFixture sensor(SensorKind::Dynagage);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        // Labels are listed with the spin boxes because the row must disappear as a whole; a
        // forgotten label would leave stray text behind.
        const QList<QWidget*> row{
            window.m_dynagageKshIntervalLabel, window.m_dynagageKshIntervalStartDoubleSpinBox,
            window.m_dynagageKshIntervalTillLabel, window.m_dynagageKshIntervalStopDoubleSpinBox,
            window.m_dynagageKshIntervalHourLabel};
        act(window.m_dynagageKshFixedCheckBox, "");
        QVERIFY(sensor.settings.dynagageKshFixed);
        for (QWidget* widget : row)
            QVERIFY(widget->isHidden());
        act(window.m_dynagageKshFixedCheckBox, "");
        for (QWidget* widget : row)
            QVERIFY(!widget->isHidden());
    }

    void lowFlowShowsItsRows()
    {
        SettingsFixture sensor(SensorKind::Dynagage);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        const QList<QWidget*> rows{
            window.m_dynagageLowFlowDtThresholdLabel,      window.m_dynagageLowFlowDtThresholdLineEdit,
            window.m_dynagageLowFlowDtThresholdUnitLabel,  window.m_dynagageLowFlowPinPercentageLabel,
            window.m_dynagageLowFlowPinPercentageLineEdit, window.m_dynagageLowFlowPinPercentageUnitLabel};
        // Checked before any click, so the rows must already be hidden by loading a sensor whose
        // low flow option is off.
        for (QWidget* widget : rows)
            QVERIFY(widget->isHidden());
        SignalRecorder recorder(&window);
        act(window.m_dynagageLowFlowCheckBox, "");
        QVERIFY(sensor.settings.dynagageLowFlow);
        for (QWidget* widget : rows)
            QVERIFY(!widget->isHidden());
        // The fields have to hold the fixture's values as soon as they appear, not only after an
        // edit.
        QCOMPARE(window.m_dynagageLowFlowDtThresholdLineEdit->text(), QString("0.75"));
        QCOMPARE(window.m_dynagageLowFlowPinPercentageLineEdit->text(), QString("20"));
        QCOMPARE(recorder.names, Dynagage);
        act(window.m_dynagageLowFlowCheckBox, "");
        for (QWidget* widget : rows)
            QVERIFY(widget->isHidden());
        // The recorder is not cleared between the clicks, so the names add up. Two lists in a row
        // mean that each click sent its requests exactly once.
        QCOMPARE(recorder.names, Dynagage + Dynagage);
    }

    void tdpDistanceRelabelsPositions()
    {
        SettingsFixture sensor(SensorKind::Tdp);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        // Done before the recorder exists, so the selection leaves no trace in the recorded names.
        // It uses the last position so that a reset to the first one would be noticed below.
        window.m_tdpDeltaTMaxPositionComboBox->setCurrentIndex(2);
        SignalRecorder recorder(&window);
        act(window.m_tdpThermocoupleDistanceLineEdit, "1");
        QCOMPARE(sensor.settings.tdpThermocoupleDistance, 1.0);
        // Item 0 is the innermost position: the first depth of 0.15 plus two distances of 1 cm
        // gives 2.15.
        QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->itemText(0), QString("2.15 cm (inner)"));
        // Rewriting the item texts must keep the chosen position, or the next edit would go to
        // another one.
        QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->currentIndex(), 2);
        QCOMPARE(recorder.names, Positions);
    }

    // Follows one position through its three types. Edits go to the list entry chosen in the
    // position box, so that choice has to come first.
    void tdpDeltaTMaxOfAPosition()
    {
        SettingsFixture sensor(SensorKind::Tdp);
        // Stored before the window is filled, so the 14 seen later must come from entry 1 and not
        // from a default.
        sensor.settings.tdpDeltaTMaxList[1].manualValue = 14;
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        SignalRecorder recorder(&window);
        act(window.m_tdpDeltaTMaxPositionComboBox, "1");
        // Choosing a position only changes which entry is shown; nothing is stored, so nothing is
        // sent.
        QCOMPARE(recorder.names, QStringList());
        act(window.m_tdpDeltaTMaxTypeComboBox, "2");
        QCOMPARE(sensor.settings.tdpDeltaTMaxList[1].type, int(TdpDeltaTMaxType::Manual));
        // The neighbouring entry must keep its type, which proves that the edit went to the chosen
        // position alone.
        QCOMPARE(sensor.settings.tdpDeltaTMaxList[0].type, int(TdpDeltaTMaxType::DailyMaximum));
        QVERIFY(!window.m_tdpDeltaTMaxManualValueLineEdit->isHidden());
        QVERIFY(window.m_tdpDeltaTMaxDailyMaximumStartHourLabel->isHidden());
        QCOMPARE(window.m_tdpDeltaTMaxManualValueLineEdit->text(), QString("14"));
        QCOMPARE(recorder.names, DeltaTMax);
        // From here on the list holds only what follows, so that the next choice of a position can
        // be checked against an empty list.
        recorder.names.clear();
        act(window.m_tdpDeltaTMaxPositionComboBox, "1");
        QCOMPARE(recorder.names, QStringList());
        act(window.m_tdpDeltaTMaxManualValueLineEdit, "15.5");
        QCOMPARE(sensor.settings.tdpDeltaTMaxList[1].manualValue, 15.5);
        QCOMPARE(recorder.names, DeltaTMax);
        recorder.names.clear();
        act(window.m_tdpDeltaTMaxTypeComboBox, "1");
        QVERIFY(window.m_tdpDeltaTMaxManualValueLineEdit->isHidden());
        // Type 1 needs neither a manual value nor a start hour, so both inputs are hidden.
        QVERIFY(window.m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->isHidden());
        act(window.m_tdpDeltaTMaxTypeComboBox, "0");
        QVERIFY(!window.m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox->isHidden());
        act(window.m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox, "6.5");
        QCOMPARE(sensor.settings.tdpDeltaTMaxList[1].dailyMaximumStartHour, 6.5);
        // Three edits since the last clear: type 1, type 0 and the start hour.
        QCOMPARE(recorder.names, DeltaTMax + DeltaTMax + DeltaTMax);
    }

    // With zero positions there is no list entry to receive an edit, so all three inputs must be
    // ignored and no index into the empty list may be taken.
    void tdpWithoutPositions()
    {
        SettingsFixture sensor(SensorKind::Tdp, 0);
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        QCOMPARE(window.m_tdpDeltaTMaxPositionComboBox->count(), 0);
        SignalRecorder recorder(&window);
        act(window.m_tdpDeltaTMaxTypeComboBox, "2");
        act(window.m_tdpDeltaTMaxDailyMaximumStartHourDoubleSpinBox, "3");
        act(window.m_tdpDeltaTMaxManualValueLineEdit, "9");
        QCOMPARE(recorder.names, QStringList());
    }

    // A dropped item is text with its path from the inside out, separated by @: series, group,
    // sensor, file. The %1 is filled with the file path in drop(), because that path is known only
    // at run time.
    void drop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::newRow("a series") << "Ah (mV)@Signals@Vine 3 (D-7)@%1" << true;
        // A line break at the end is accepted, whereas a second line with another item is refused
        // in the last row.
        QTest::newRow("a series, line break") << "Ah (mV)@Signals@Vine 3 (D-7)@%1\n" << true;
        // The path has one level more than the four a series has, so it must not be cut down to
        // fit.
        QTest::newRow("five levels deep") << "1 cm@Symmetric@Temperature difference@Vine 3 (D-7)@%1" << false;
        QTest::newRow("no item path") << "%1" << false;
        QTest::newRow("unknown series") << "Nothing@Signals@Vine 3 (D-7)@%1" << false;
        QTest::newRow("two series") << "Ah (mV)@Signals@Vine 3 (D-7)@%1\nBh (mV)@Signals@Vine 3 (D-7)@%1"
                                    << false;
    }

    void drop()
    {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        const QString path = testDataPath("files_dynagage.csv");
        // The Files instance is shared by the rows of this test: the first one loads and
        // calculates the file, the later ones find it there.
        File* file = Files::instance()->file(path);
        if (!file) {
            ScriptedPrompts loading; // a fixture that cannot be read fails here, it does not wait for a click
            file = Files::instance()->add(path);
            QVERIFY(file->load());
            file->calculate();
            VERIFY_PROMPTS_DONE(loading);
        }
        // The rows name this sensor in their texts. If the test data changes, it fails here and
        // not later with a misleading refusal.
        QCOMPARE(file->sensorNames, QStringList{"Vine 3 (D-7)"});
        // arg() replaces every %1 in the text, so the row with two series gets the path in both
        // lines.
        text = text.arg(path);
        SettingsFixture sensor(SensorKind::Dynagage);
        // Set before the window is filled, as the drop goes to the field that belongs to
        // dimensions from file.
        sensor.settings.dimensionsType = DimensionsType::FromFile;
        SettingsDockWidget window(nullptr, &m_blank, &m_none);
        window.setSettingsAndData(&sensor.settings, &sensor.data);
        ScriptedPrompts prompts;
        // Expected only for the refused rows; a usable drop has no box prepared.
        if (!usable)
            prompts.expect(Prompts::Kind::Critical, "Stem diameter problem");
        SignalRecorder recorder(&window);
        QLineEdit* field = window.m_stemDiameterFromFileLineEdit;

        // Both events keep only a pointer to this object, so it must live until the drop has been
        // handled.
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Clearing the flag first makes the check meaningful: an accepted event can then only
        // result from its handling.
        enter.ignore();
        // The enter event has to come first, because Qt passes a drop on to the widget that
        // accepted the drag.
        QApplication::sendEvent(field, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(field, &drop);
        // This holds for the refused rows too: the drop is taken, and its content is judged
        // afterwards with a message box.
        QVERIFY(drop.isAccepted());

        VERIFY_PROMPTS_DONE(prompts);
        if (usable) {
            // The stored path runs from the file inwards to the series, the reverse of the dropped
            // text, while the field keeps the dropped order with spaces around each @.
            QCOMPARE(sensor.settings.stemDiameterFromFilePath,
                     (QStringList{path, "Vine 3 (D-7)", "Signals", "Ah (mV)"}));
            QCOMPARE(field->text(), "Ah (mV) @ Signals @ Vine 3 (D-7) @ " + path);
            QCOMPARE(field->toolTip(), field->text());
            // Shows that the stored path really leads to data: the diameter is read back through
            // the settings, not from the field.
            QCOMPARE(sensor.settings.stemDiameter(), 0.12);
            QCOMPARE(recorder.names, dimensions("recalculateFromCalculations"));
        } else {
            QCOMPARE(
                prompts.records().value(0).text,
                QString("The 'Files window item' you just dropped cannot be used as a stem diameter entry. "
                        "Make sure you select a single item, not a group of items."));
            // A refused drop leaves no trace: path and field stay empty, as the fixture had them,
            // and no recalculation is requested.
            QCOMPARE(sensor.settings.stemDiameterFromFilePath, QStringList());
            QCOMPARE(field->text(), QString());
            QCOMPARE(recorder.names, QStringList());
        }
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class.
CORVANE_TEST_MAIN(TestSettingsEdits)
#include "tst_settingsedits.moc"
