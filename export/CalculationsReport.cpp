/*
 * Writes a sensor's calculated results as comma-separated text, with the settings behind them on
 * top. fetch() gathers the date-times and builds the columns that suit the sensor kind;
 * writeHeader() then writes the wood, sensor and filter sections followed by the title and unit
 * rows, and writeRow() adds one line of data per call. fetch() has to come first, since the other
 * two use the m_columns and m_dateTimes it fills. The sensor kind decides which columns, property
 * lines and filter headings appear.
 */
#include "CalculationsReport.h"

#include "DataContainer.h"
#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "ExportStream.h"
#include "ExportText.h"
#include "Preferences.h"
#include "Settings.h"

#include <QCoreApplication>

namespace
{
// The context string is the key under which translations are looked up, so changing it would leave
// these texts untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("CalculationsReport", text);
}

// The two HRM kinds share their columns and property lines. They differ in writeDataFilters(),
// where only HrmVelocities has its values scaled to the velocity unit.
bool isHrm(int kind)
{
    return kind == SensorKind::HrmVelocities || kind == SensorKind::HrmRawTemperatures;
}

// The name of a filter's position. A Dynagage sensor's filters index its four
// channels; a position the sensor does not have is written empty.
QString positionLabel(const DataContainer* data, const Settings* settings, int index)
{
    if (settings->sensorKind == SensorKind::Dynagage) {
        static const char* const channels[] = {"Ah", "Bh", "Ch", "Vin"};
        return index >= 0 && index < 4 ? QLatin1String(channels[index]) : QString();
    }
    return data->positionsStringList().value(index);
}

// Names are joined with spaces because a comma would start a new cell. Indices 0 and 2 of a
// Dynagage sensor give "Ah Ch".
QString positionLabels(const DataContainer* data, const Settings* settings, const QList<int>& indices)
{
    QStringList labels;
    for (int index : indices)
        labels << positionLabel(data, settings, index);
    return labels.join(' ');
}

// Writes just the limit that is in force, with its trailing comma; any other remove type writes
// nothing. An upper limit of 50 with a multiplier of 10 is written as 500.
void writeThreshold(ExportStream& out, int removeType, double above, double below, double multiplier)
{
    if (removeType == DataFilterRemoveData::AboveOrEqual)
        out << "Above: " << above * multiplier << ',';
    else if (removeType == DataFilterRemoveData::BelowOrEqual)
        out << "Below: " << below * multiplier << ',';
}

// The label brings its own comma, so callers must end it with one to keep the value in the second
// cell.
void writeLine(ExportStream& out, const char* label, double value)
{
    out << label << value << '\n';
}

// value() yields an empty vector for an index past the end, so a series with fewer rows than
// expected gives an empty column instead of a failed access.
QVector<double> row(const DataContainer::Series& series, int index)
{
    return series.value(index);
}
} // namespace

ExportWords CalculationsReport::words() const
{
    return {QStringLiteral("_Calculations_"), tr("Export calculations as"), tr("Export progress"),
            tr("Exporting calculations"),     tr("Export calculations"),    ExportWords::StoredName};
}

void CalculationsReport::fetch()
{
    m_dateTimes = data()->dateTimes();
    // Starting from an empty set keeps a second fetch from adding its columns behind those of the
    // first.
    m_columns = ReportColumns();
    const Preferences* units = Preferences::instance();
    const QStringList labels = data()->positionsStringList();
    const int n = labels.size();
    const int kind = settings()->sensorKind;
    // Adds one column per sensor position, titled with the position's label in brackets, from rows
    // 0 to n - 1 of the series. Rows from n onwards hold values for the whole sensor and are added
    // by name.
    const auto perPosition = [&](const char* title, const QString& unit,
                                 const DataContainer::Series& series) {
        for (int i = 0; i < n; ++i)
            m_columns.add(QString::fromLatin1(title) + '(' + labels.at(i) + ')', unit, row(series, i));
    };

    if (kind == SensorKind::Hfd || kind == SensorKind::Tdp) {
        if (kind == SensorKind::Tdp)
            perPosition("dTmax", QStringLiteral("mV"), data()->tdpDeltaTMax);
        const DataContainer::Series fluxDensity = data()->fluxDensity();
        perPosition("FluxDensity", units->currentFluxDensityUnit, fluxDensity);
        // With three positions, rows 0 to 2 are the positions and row 3 is their mean. The
        // corrected velocities below are laid out in the same way.
        m_columns.add(QStringLiteral("MeanFluxDensity"), units->currentFluxDensityUnit, row(fluxDensity, n));
    } else if (isHrm(kind)) {
        const DataContainer::Series velocities = data()->correctedVelocities();
        perPosition("SapVelocity", units->currentVelocityUnit, velocities);
        m_columns.add(QStringLiteral("MeanSapVelocity"), units->currentVelocityUnit, row(velocities, n));
    } else if (kind == SensorKind::Dynagage) {
        const QString watt = QStringLiteral("W");
        const QString wattPerMilliVolt = QStringLiteral("W.mV^-1");
        m_columns.add(QStringLiteral("Pin"), watt, data()->pin());
        m_columns.add(QStringLiteral("Qv"), watt, data()->qv());
        m_columns.add(QStringLiteral("Ksh"), wattPerMilliVolt, data()->ksh());
        m_columns.add(QStringLiteral("KshInUse"), wattPerMilliVolt, data()->kshInUse());
        m_columns.add(QStringLiteral("Qr"), watt, data()->qr());
        m_columns.add(QStringLiteral("Qf"), watt, data()->qf());
        m_columns.add(QStringLiteral("dT"), QStringLiteral("K"), data()->dT());
        // The error code is a plain number, so its cell in the unit row is left empty.
        m_columns.add(QStringLiteral("ErrorCode"), QString(), data()->errorCodes());
    }

    // Behind the n positions come the summary rows, picked by their offset. For n = 3 the total is
    // row 3, the two "+" rates are rows 4 and 5, and the cumulated volumes are rows 8 and 9. Rows
    // n + 3 and n + 4 are not exported. The offsets depend on the layout of flowRate() and must
    // change with it.
    const DataContainer::Series flowRate = data()->flowRate();
    const QString rate = units->currentFlowRateUnit;
    const QString volume = units->currentVolumeUnit;
    perPosition("FlowRate", rate, flowRate);
    m_columns.add(QStringLiteral("TotalFlowRate"), rate, row(flowRate, n));
    m_columns.add(QStringLiteral("FlowRate+"), rate, row(flowRate, n + 1));
    m_columns.add(QStringLiteral("TotalFlowRate+"), rate, row(flowRate, n + 2));
    m_columns.add(QStringLiteral("Cumulated"), volume, row(flowRate, n + 5));
    m_columns.add(QStringLiteral("Cumulated+"), volume, row(flowRate, n + 6));
}

void CalculationsReport::writeWoodLines(ExportStream& out) const
{
    const Settings* s = settings();
    const int kind = s->sensorKind;
    out << "Wood properties:\n";
    // A diameter series has no single diameter or xylem radius to state, so its path stands in for
    // them. The bark thickness is written in both cases.
    if (s->dimensionsType != DimensionsType::FixedForEntireDataset) {
        out << "Stem diameter from file," << s->stemDiameterFromFilePath.join('@') << '\n';
        writeLine(out, "Bark thickness (cm),", s->barkThickness);
    } else {
        writeLine(out, "Stem diameter (cm),", s->stemDiameter());
        writeLine(out, "Bark thickness (cm),", s->barkThickness);
        writeLine(out, "Xylem radius (cm),", s->xylemRadius());
    }
    // Dynagage is left out, just as the wood page hides the sapwood depth and the choice beyond
    // the last thermistor for that kind.
    if (kind == SensorKind::Hfd || isHrm(kind) || kind == SensorKind::Tdp) {
        writeLine(out, "Sapwood depth (cm),", s->sapWoodDepth);
        out << "Beyond last thermistor,"
            << (s->beyondLastThermistor == BeyondLastThermistor::HoldValue ? "Hold value" : "Linear decrease")
            << '\n';
    }
    if (kind == SensorKind::Hfd || isHrm(kind)) {
        out << "Advanced thermal diffusivity," << (s->thermalDiffusivityAdvanced ? "Yes" : "No") << '\n';
        // Writes the diffusivity that belongs to the chosen mode: the calculated one when the
        // advanced option is on, otherwise the typed one.
        writeLine(out, "Thermal diffusivity (cm^2.s^-1),",
                  s->thermalDiffusivityAdvanced ? s->calculatedThermalDiffusivity : s->thermalDiffusivity);
        // An HFD sensor without the advanced diffusivity has no sample lines.
        if (s->thermalDiffusivityAdvanced || isHrm(kind)) {
            writeLine(out, "Sapwood fresh weight (g),", s->sapWoodFreshWeight);
            writeLine(out, "Sapwood dry weight (g),", s->sapWoodDryWeight);
            writeLine(out, "Sapwood fresh volume (cm^3),", s->sapWoodFreshVolume);
        }
    }
    if (kind == SensorKind::Dynagage)
        writeLine(out, "Thermal conductivity (Kst) (W.m^-1.K^-1),", s->dynagageKst);
}

void CalculationsReport::writeSensorLines(ExportStream& out) const
{
    const Settings* s = settings();
    out << "Sensor properties:\n";
    // Each kind reads its own settings, even where the labels match: "Thermistor distance" comes
    // from three different fields for HFD, HRM and TDP. Take care not to merge these cases by
    // label.
    switch (s->sensorKind) {
    case SensorKind::Hfd:
        writeLine(out, "Axial distance (cm),", s->axialDistance);
        writeLine(out, "Tangential distance (cm),", s->tangentialDistance);
        writeLine(out, "Thermistor distance (cm),", s->thermocoupleDistance);
        writeLine(out, "First thermistor depth (cm),", s->firstThermocoupleDepth);
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        writeLine(out, "Probe spacing (cm),", s->probeSpacing);
        writeLine(out, "Thermistor distance (cm),", s->thermocoupleDistanceHrm);
        writeLine(out, "First thermistor depth (cm),", s->firstThermocoupleDepthHrm);
        writeLine(out, "Wound diameter (cm),", s->woundDiameter);
        out << "Calculation coefficients:\n";
        writeLine(out, "Wound correction factor (-),", s->woundCorrectionFactor);
        writeLine(out, "Vs correction factor (-),", s->vsCorrectionFactor);
        break;
    case SensorKind::Dynagage:
        writeLine(out, "Heater resistance (R) (Ohm),", s->dynagageR);
        writeLine(out, "Thermocouple spacing (dX) (mm),", s->dynagageDx);
        // One setting serves both modes and only its label changes: a fixed Ksh, or the value to
        // start from. The interval hours are written just for the second mode.
        if (s->dynagageKshFixed) {
            writeLine(out, "Fixed Ksh (W.mV^-1),", s->dynagageKshInitial);
        } else {
            writeLine(out, "Initial Ksh (W.mV^-1),", s->dynagageKshInitial);
            writeLine(out, "Ksh interval start hour (in 24h period),", s->dynagageKshStartHour);
            writeLine(out, "Ksh interval stop hour (in 24h period),", s->dynagageKshStopHour);
        }
        break;
    case SensorKind::Tdp:
        writeLine(out, "First thermistor depth (cm),", s->tdpFirstThermocoupleDepth);
        writeLine(out, "Thermistor distance (cm),", s->tdpThermocoupleDistance);
        writeLine(out, "Granier scaling coefficient (cm^3.cm^-2.s^-1),", s->tdpScalingCoefficient);
        writeLine(out, "Granier power coefficient (-),", s->tdpPowerCoefficient);
        break;
    // An unlisted kind leaves the section with its heading alone.
    default:
        break;
    }
}

void CalculationsReport::writeFilterSections(ExportStream& out) const
{
    const Settings* s = settings();
    // The heading and the closing blank line are written even for an empty filter list, so the
    // sections of a given kind are always present.
    const auto section = [&](const char* heading, const QList<DataFilter*>& filters) {
        out << heading << '\n';
        writeDataFilters(out, data(), s, filters);
        out << '\n';
    };
    // The same two lists serve different sensors: dataFilters holds the symmetric or downstream
    // filters, dataFiltersAsymmetric the asymmetric or upstream ones. Dynagage and TDP use the
    // first list alone.
    switch (s->sensorKind) {
    case SensorKind::Hfd:
        section("Symmetric data filters:", s->dataFilters);
        section("Asymmetric data filters:", s->dataFiltersAsymmetric);
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        section("Downstream data filters:", s->dataFilters);
        section("Upstream data filters:", s->dataFiltersAsymmetric);
        break;
    case SensorKind::Dynagage:
    case SensorKind::Tdp:
        section("Data filters:", s->dataFilters);
        break;
    default:
        break;
    }
}

// Writes one line per filter: its period, then its kind and parameters, each cell closed by a
// comma.
void CalculationsReport::writeDataFilters(ExportStream& out, const DataContainer* data,
                                          const Settings* settings, const QList<DataFilter*>& filters)
{
    // Filters on velocities are written in the user's velocity unit, so their limits and offsets
    // are scaled. For the other kinds the factor is 1 and the stored numbers appear unchanged.
    const double m = settings->sensorKind == SensorKind::HrmVelocities
                         ? Preferences::instance()->velocityMultiplier()
                         : 1.0;
    for (const DataFilter* filter : filters) {
        if (!filter)
            continue;
        out << "Begin: " << ExportText::shortDate(filter->beginDateTime.date()) << ' '
            << ExportText::shortTime(filter->beginDateTime.time())
            << ",End: " << ExportText::shortDate(filter->endDateTime.date()) << ' '
            << ExportText::shortTime(filter->endDateTime.time()) << ',';
        switch (filter->type) {
        case DataFilterType::RemoveData: {
            // The type field selects the case and the cast confirms the class. If they disagree,
            // the break leaves the switch but not the loop, so the line still ends with its period
            // written and the next filter starts on a new one.
            const auto* remove = dynamic_cast<const DataFilterRemoveData*>(filter);
            if (!remove)
                break;
            out << "Remove data,";
            writeThreshold(out, remove->removeType, remove->aboveValue, remove->belowValue, m);
            break;
        }
        case DataFilterType::TimeInterpolate: {
            const auto* interpolate = dynamic_cast<const DataFilterTimeInterpolate*>(filter);
            if (!interpolate)
                break;
            out << "Time interpolate,Positions: "
                << positionLabels(data, settings, interpolate->positionIndices) << ',';
            writeThreshold(out, interpolate->removeType, interpolate->aboveValue, interpolate->belowValue, m);
            break;
        }
        // This filter has a single position and no limit, so no threshold cell follows.
        case DataFilterType::PositionInterpolate: {
            const auto* interpolate = dynamic_cast<const DataFilterPositionInterpolate*>(filter);
            if (!interpolate)
                break;
            out << "Position interpolate,Position: "
                << positionLabel(data, settings, interpolate->positionIndex) << ',';
            break;
        }
        case DataFilterType::LinearTransform: {
            const auto* transform = dynamic_cast<const DataFilterLinearTransform*>(filter);
            if (!transform)
                break;
            // The offset is a velocity and is scaled, while the multiplier is a plain ratio and is
            // not. With a unit factor of 10, an offset of 2 and a multiplier of 1.5 are written as
            // 20 and 1.5.
            out << "Linear transform,Offset: " << transform->offset * m
                << ",Multiplier: " << transform->multiplier
                << ",Positions: " << positionLabels(data, settings, transform->positionIndices) << ',';
            break;
        }
        default:
            break;
        }
        // Reached by every filter that is not null, including one of an unlisted type, whose line
        // then shows only its period.
        out << '\n';
    }
}

void CalculationsReport::writeHeader(ExportStream& out)
{
    out << ExportText::programLine() << "\n\n";
    writeWoodLines(out);
    writeSensorLines(out);
    out << '\n';
    writeFilterSections(out);
    // The title and unit rows come last, so that they stand directly above the first line from
    // writeRow().
    m_columns.writeTitleRow(out);
    m_columns.writeUnitRow(out);
}

void CalculationsReport::writeRow(ExportStream& out, int row)
{
    // The same index picks the date-time and the value in every column. It must lie within
    // m_dateTimes, because at() does not tolerate an index out of range.
    m_columns.writeDataRow(out, m_dateTimes.at(row), row);
}
