/*
 * Builds the label tree of each sap-flow sensor kind and resolves label texts back to a series
 * source and row. Small helpers fill a group's leaves, one builder per sensor family joins the
 * groups in tree order, and groups() picks the builder and appends the extra columns. match()
 * searches such a list, so the keys, test orders and rows set while building decide what a path
 * resolves to. The path converters stand apart and keep no state.
 */
#include "SeriesPath.h"

#include "DataContainer.h"
#include "FolderPlaceholders.h"
#include "Preferences.h"
#include "Settings.h"
#include "Xml.h"

#include <algorithm>

namespace
{
const QString Degrees = QString(QChar(0x00b0)) + QLatin1Char('C');

// Key "dTmax" with unit "mV" gives the label "dTmax (mV)", which still contains the key that
// match() searches for. An empty unit gives the key alone, without empty brackets.
SeriesGroup group(const QString& key, const QString& unit)
{
    SeriesGroup g;
    g.key = key;
    g.label = unit.isEmpty() ? key : key + " (" + unit + ")";
    return g;
}

// Position leaves, tried after the named leaves of their group.
void addPositions(SeriesGroup* g, const QStringList& positions, int source)
{
    // The empty key makes match() compare the whole label, so leaf "15" does not hit position "5".
    // Orders from 100 up keep the positions behind the named leaves; k is also the data row.
    for (int k = 0; k < positions.size(); ++k)
        g->leaves.append({positions[k], QString(), source, k, 100 + k});
}

void addNamed(SeriesGroup* g, const QString& label, const QString& key, int source, int row, int testOrder)
{
    g->leaves.append({label, key, source, row, testOrder});
}

// The mean takes the row just after the positions: with three positions these use rows 0 to 2 and
// Mean uses row 3.
SeriesGroup meanGroup(const QString& key, const QString& unit, const QStringList& positions, int source)
{
    SeriesGroup g = group(key, unit);
    addPositions(&g, positions, source);
    addNamed(&g, "Mean", "Mean", source, positions.size(), 0);
    return g;
}

// Rates then volumes; n is the number of positions of the flow-rate rows.
void addFlowGroups(QVector<SeriesGroup>* groups, const QStringList& positions, int n, bool dynagage)
{
    const Preferences* preferences = Preferences::instance();
    SeriesGroup rate = group("Sap flow rate", preferences->flowRateUnit());
    if (!dynagage)
        addPositions(&rate, positions, SeriesSource::FlowRate);
    // The sums follow the n position rows: with n = 3, Total is row 3, Flow+ row 4 and Total+ row
    // 5. Total+ is tested first because its text also contains "Total" and would otherwise resolve
    // to row 3.
    addNamed(&rate, "Total", "Total", SeriesSource::FlowRate, n, 1);
    addNamed(&rate, "Flow+", "Flow+", SeriesSource::FlowRate, n + 1, 2);
    addNamed(&rate, "Total+", "Total+", SeriesSource::FlowRate, n + 2, 0);
    groups->append(rate);

    SeriesGroup volume = group("Sap flow volume", preferences->volumeUnit());
    // The cumulated volumes are further rows of the flow-rate series, 8 and 9 for n = 3, while the
    // daily totals have sources of their own. "Daily+" contains "Daily", so here too the "+" leaf
    // gets the lower test order.
    addNamed(&volume, "Cumulated", "Cumulated", SeriesSource::FlowRate, n + 5, 1);
    addNamed(&volume, "Cumulated+", "Cumulated+", SeriesSource::FlowRate, n + 6, 0);
    addNamed(&volume, "Daily", "Daily", SeriesSource::Daily, 0, 3);
    addNamed(&volume, "Daily+", "Daily+", SeriesSource::DailyPlus, 0, 2);
    groups->append(volume);
}

// Named leaves where the last key the leaf contains decides ("Ksh in use"
// over "Ksh"): tried from the last to the first.
SeriesGroup lastHitGroup(const QString& label, const QStringList& labels, const QStringList& keys,
                         const QVector<int>& sources)
{
    SeriesGroup g = group(label, QString());
    // The three lists run in parallel and need equal lengths. Of eight leaves, "Ksh" at index 2
    // gets order 6 and "Ksh in use" at index 3 gets 5, so the longer text is tried first. The
    // index is also the row.
    for (int i = 0; i < labels.size(); ++i)
        addNamed(&g, labels[i], keys[i], sources[i], i, labels.size() - i);
    return g;
}

QVector<SeriesGroup> hfdGroups(const QStringList& positions)
{
    const Preferences* preferences = Preferences::instance();
    QVector<SeriesGroup> groups;
    SeriesGroup temperatures = group("Temperature difference", Degrees);
    // The leaves carry no source here; match() takes it from the sub-group. Its test is
    // case-sensitive, so "Symmetric" is not found inside "Asymmetric".
    temperatures.subGroups = {{"Symmetric", SeriesSource::SymmetricDegrees},
                              {"Asymmetric", SeriesSource::AsymmetricDegrees}};
    addPositions(&temperatures, positions, SeriesSource::None);
    groups.append(temperatures);
    SeriesGroup kValues = group("K-values", Degrees);
    addPositions(&kValues, positions, SeriesSource::KValues);
    groups.append(kValues);
    groups.append(
        meanGroup("Sap flux density", preferences->fluxDensityUnit(), positions, SeriesSource::FluxDensity));
    addFlowGroups(&groups, positions, positions.size(), false);
    return groups;
}

QVector<SeriesGroup> hrmGroups(const QStringList& positions, bool rawTemperatures)
{
    const Preferences* preferences = Preferences::instance();
    QVector<SeriesGroup> groups;
    if (rawTemperatures) {
        SeriesGroup temperatures = group("Temperatures", Degrees);
        temperatures.subGroups = {{"Downstream", SeriesSource::RawDownstream},
                                  {"Upstream", SeriesSource::RawUpstream}};
        addPositions(&temperatures, positions, SeriesSource::None);
        groups.append(temperatures);
    } else {
        SeriesGroup velocities = group("Heat pulse velocity", preferences->velocityUnit());
        addPositions(&velocities, positions, SeriesSource::RawVelocities);
        groups.append(velocities);
    }
    groups.append(
        meanGroup("Sap velocity", preferences->velocityUnit(), positions, SeriesSource::CorrectedVelocities));
    addFlowGroups(&groups, positions, positions.size(), false);
    return groups;
}

QVector<SeriesGroup> dynagageGroups()
{
    QVector<SeriesGroup> groups;
    groups.append(lastHitGroup("Signals", {"Ah (mV)", "Bh (mV)", "Ch (mV)", "Vin (V)"},
                               {"Ah", "Bh", "Ch", "Vin"}, QVector<int>(4, SeriesSource::DynagageChannels)));
    groups.append(
        lastHitGroup("Calculations",
                     {"Pin (W)", "Qv (W)", "Ksh (W.mV^-1)", "Ksh in use (W.mV^-1)", "Qr (W)", "Qf (W)",
                      "dT (K)", "Errors"},
                     {"Pin", "Qv", "Ksh", "Ksh in use", "Qr", "Qf", "dT", "Errors"},
                     {SeriesSource::Pin, SeriesSource::Qv, SeriesSource::Ksh, SeriesSource::KshInUse,
                      SeriesSource::Qr, SeriesSource::Qf, SeriesSource::DeltaT, SeriesSource::ErrorCodes}));
    // One position: the flow rows are fixed.
    addFlowGroups(&groups, QStringList(), 1, true);
    return groups;
}

QVector<SeriesGroup> tdpGroups(const QStringList& positions)
{
    QVector<SeriesGroup> groups;
    SeriesGroup deltaT = group("Temperature differences", "mV");
    addPositions(&deltaT, positions, SeriesSource::TdpDeltaT);
    groups.append(deltaT);
    SeriesGroup deltaTMax = group("dTmax", "mV");
    addPositions(&deltaTMax, positions, SeriesSource::TdpDeltaTMax);
    groups.append(deltaTMax);
    groups.append(meanGroup("Sap flux density", Preferences::instance()->fluxDensityUnit(), positions,
                            SeriesSource::FluxDensity));
    addFlowGroups(&groups, positions, positions.size(), false);
    return groups;
}
} // namespace

QStringList SeriesPath::selectionFromItem(const QString& itemPath)
{
    // Empty parts are kept so that each name stays at its level: "a@@c" becomes "c", "", "a".
    QStringList path = itemPath.split(QLatin1Char('@'), Qt::KeepEmptyParts);
    std::reverse(path.begin(), path.end());
    return path;
}

QString SeriesPath::itemFromSelection(const QStringList& selectionPath)
{
    QStringList path = selectionPath;
    std::reverse(path.begin(), path.end());
    return path.join(QLatin1Char('@'));
}

// Keeps the root-first order, unlike the item and display forms. Placeholders go in before the
// escaping, so selectionFromStored() has to unescape first and resolve them afterwards.
QString SeriesPath::storedFromSelection(const QStringList& selectionPath)
{
    return Xml::stringToXmlString(FolderPlaceholders::toStored(selectionPath.join(QLatin1Char('@'))));
}

QStringList SeriesPath::selectionFromStored(const QString& storedPath)
{
    return FolderPlaceholders::fromStored(Xml::xmlStringToString(storedPath))
        .split(QLatin1Char('@'), Qt::KeepEmptyParts);
}

QString SeriesPath::displayFromSelection(const QStringList& selectionPath)
{
    QStringList path = selectionPath;
    std::reverse(path.begin(), path.end());
    return path.join(QLatin1String(" @ "));
}

QVector<SeriesGroup> SeriesPath::groups(int sensorKind, const QStringList& positions,
                                        const QStringList& additionalDataNames)
{
    QVector<SeriesGroup> result;
    switch (sensorKind) {
    case SensorKind::Hfd:
        result = hfdGroups(positions);
        break;
    case SensorKind::HrmVelocities:
    case SensorKind::HrmRawTemperatures:
        result = hrmGroups(positions, sensorKind == SensorKind::HrmRawTemperatures);
        break;
    case SensorKind::Dynagage:
        result = dynagageGroups();
        break;
    case SensorKind::Tdp:
        result = tdpGroups(positions);
        break;
    // An unknown kind leaves before the extra columns are added, so it gets no group at all.
    default:
        return result;
    }
    if (!additionalDataNames.isEmpty()) {
        // These leaves match by exact name, and j is both row and test order, so of two columns
        // with the same name the first is found.
        SeriesGroup additional = group("Additional data from file", QString());
        for (int j = 0; j < additionalDataNames.size(); ++j)
            addNamed(&additional, additionalDataNames[j], QString(), SeriesSource::AdditionalData, j, j);
        result.append(additional);
    }
    return result;
}

QVector<SeriesGroup> SeriesPath::groups(const Settings* settings, const DataContainer* data)
{
    if (!settings || !data)
        return QVector<SeriesGroup>();
    // The Dynagage tree shows no positions (its one position has fixed rows).
    const QStringList positions =
        settings->sensorKind == SensorKind::Dynagage ? QStringList() : data->positionsStringList();
    return groups(settings->sensorKind, positions, data->additionalDataNames);
}

bool SeriesPath::match(const QVector<SeriesGroup>& groups, const QString& group, const QString& subGroup,
                       const QString& leaf, int* source, int* row)
{
    for (const SeriesGroup& g : groups) {
        // The first group that fits is final: when none of its leaves match, later groups are not
        // tried.
        if (!group.contains(g.key))
            continue;
        // Sorts a copy because the caller's list stays in tree order; the stable sort keeps leaves
        // of equal test order in that order too.
        QVector<SeriesLeaf> leaves = g.leaves;
        std::stable_sort(leaves.begin(), leaves.end(),
                         [](const SeriesLeaf& a, const SeriesLeaf& b) { return a.testOrder < b.testOrder; });
        for (const SeriesLeaf& l : leaves) {
            if (l.key.isEmpty() ? leaf != l.label : !leaf.contains(l.key))
                continue;
            *row = l.row;
            *source = l.source;
            // With sub-groups, row and source are already written when an unknown sub-group leads
            // to false, so the outputs count only together with a true result.
            if (g.subGroups.isEmpty())
                return true;
            for (const SeriesSubGroup& s : g.subGroups) {
                if (subGroup.contains(s.label)) {
                    *source = s.source;
                    return true;
                }
            }
            return false;
        }
        return false;
    }
    return false;
}
