/*
 * Holds the single preferences object with its unit tables and turns the chosen unit names into
 * factors and labels. For each quantity a name list and a multiplier list run in parallel, and the
 * current unit is a plain name looked up in them on each call. The first entry of each table is
 * the internal unit with factor 1.0, and the fallbacks for unknown names depend on that.
 */
#include "Preferences.h"

namespace
{
// A shown value is the internal value times the multiplier.
struct Unit {
    const char* name;
    double multiplier;
};

// Appends to both lists in step, so a name and its multiplier share one index.
void fill(QStringList* names, QList<double>* multipliers, std::initializer_list<Unit> units)
{
    for (const Unit& unit : units) {
        names->append(QString::fromUtf8(unit.name));
        multipliers->append(unit.multiplier);
    }
}
} // namespace

Preferences* Preferences::instance()
{
    // Built on first use, so graph properties of objects made during static
    // initialisation elsewhere still get the defaults.
    static Preferences preferences;
    return &preferences;
}

// Code that runs during static initialisation elsewhere has to call instance(), because this
// reference may not be bound yet at that point.
Preferences& Preferences::s_instance = *Preferences::instance();

Preferences::Preferences()
{
    // Each factor combines a length and a time part: for m.s^-1, 1 cm is 0.01 m and 1 h is 3600 s,
    // so 0.01 / 3600 = 1 / 360000.
    fill(&velocityUnits, &velocityMultipliers,
         {{"cm.h^-1", 1.0},
          {"cm.s^-1", 1.0 / 3600.0},
          {"cm.min^-1", 1.0 / 60.0},
          {"cm.day^-1", 24.0},
          {"m.h^-1", 0.01},
          {"m.s^-1", 1.0 / 360000.0},
          {"m.min^-1", 1.0 / 6000.0},
          {"m.day^-1", 0.24}});
    // The g and ml rows repeat the cm^3 factors, counting 1 cm^3 as 1 ml and as 1 g, as for water.
    fill(&fluxDensityUnits, &fluxDensityMultipliers,
         {{"cm^3.cm^-2.h^-1", 1.0},
          {"cm^3.cm^-2.s^-1", 1.0 / 3600.0},
          {"cm^3.cm^-2.min^-1", 1.0 / 60.0},
          {"cm^3.cm^-2.day^-1", 24.0},
          {"g.cm^-2.h^-1", 1.0},
          {"g.cm^-2.s^-1", 1.0 / 3600.0},
          {"g.cm^-2.min^-1", 1.0 / 60.0},
          {"g.cm^-2.day^-1", 24.0},
          {"ml.cm^-2.h^-1", 1.0},
          {"ml.cm^-2.s^-1", 1.0 / 3600.0},
          {"ml.cm^-2.min^-1", 1.0 / 60.0},
          {"ml.cm^-2.day^-1", 24.0}});
    // The mm rows share the litre factors: one litre spread over one square metre stands 1 mm
    // deep. Per day, 0.001 * 24 gives 0.024.
    fill(&flowRateUnits, &flowRateMultipliers, {{"cm^3.h^-1", 1.0},
                                                {"cm^3.s^-1", 1.0 / 3600.0},
                                                {"cm^3.min^-1", 1.0 / 60.0},
                                                {"cm^3.day^-1", 24.0},
                                                {"g.h^-1", 1.0},
                                                {"g.s^-1", 1.0 / 3600.0},
                                                {"g.min^-1", 1.0 / 60.0},
                                                {"g.day^-1", 24.0},
                                                {"kg.h^-1", 0.001},
                                                {"kg.s^-1", 1.0 / 3600000.0},
                                                {"kg.min^-1", 1.0 / 60000.0},
                                                {"kg.day^-1", 0.024},
                                                {"ml.h^-1", 1.0},
                                                {"ml.s^-1", 1.0 / 3600.0},
                                                {"ml.min^-1", 1.0 / 60.0},
                                                {"ml.day^-1", 24.0},
                                                {"l.h^-1", 0.001},
                                                {"l.s^-1", 1.0 / 3600000.0},
                                                {"l.min^-1", 1.0 / 60000.0},
                                                {"l.day^-1", 0.024},
                                                {"mm.h^-1", 0.001},
                                                {"mm.s^-1", 1.0 / 3600000.0},
                                                {"mm.min^-1", 1.0 / 60000.0},
                                                {"mm.day^-1", 0.024}});
    fill(&volumeUnits, &volumeMultipliers,
         {{"cm^3", 1.0},
          {"dm^3", 0.001},
          {"g", 1.0},
          {"kg", 0.001},
          {"ml", 1.0},
          {"l", 0.001},
          {"mm", 0.001}});
    // Needs the filled tables above, since first() requires a list that is not empty.
    currentVelocityUnit = velocityUnits.first();
    currentFluxDensityUnit = fluxDensityUnits.first();
    currentFlowRateUnit = flowRateUnits.first();
    currentVolumeUnit = volumeUnits.first();
}

Preferences::~Preferences() = default;

double Preferences::multiplier(const QString& current, const QStringList& units,
                               const QList<double>& multipliers)
{
    // The name has to match exactly. The lists are public and could differ in length, so the row
    // is also checked against the multipliers.
    const int row = units.indexOf(current);
    return row >= 0 && row < multipliers.size() ? multipliers.at(row) : 1.0;
}

QString Preferences::unitInUse(const QString& current, const QStringList& units)
{
    // The test for an empty list keeps first() from being called on it; the current name is then
    // returned as it is.
    return units.contains(current) || units.isEmpty() ? current : units.first();
}

double Preferences::velocityMultiplier() const
{
    return multiplier(currentVelocityUnit, velocityUnits, velocityMultipliers);
}

double Preferences::fluxDensityMultiplier() const
{
    return multiplier(currentFluxDensityUnit, fluxDensityUnits, fluxDensityMultipliers);
}

double Preferences::flowRateMultiplier() const
{
    return multiplier(currentFlowRateUnit, flowRateUnits, flowRateMultipliers);
}

double Preferences::volumeMultiplier() const
{
    return multiplier(currentVolumeUnit, volumeUnits, volumeMultipliers);
}

void Preferences::resetUnknownUnits()
{
    // Shown values do not change through this, because an unlisted unit already had multiplier
    // 1.0, the factor of the first entry.
    currentVelocityUnit = unitInUse(currentVelocityUnit, velocityUnits);
    currentFluxDensityUnit = unitInUse(currentFluxDensityUnit, fluxDensityUnits);
    currentFlowRateUnit = unitInUse(currentFlowRateUnit, flowRateUnits);
    currentVolumeUnit = unitInUse(currentVolumeUnit, volumeUnits);
}

// Works on its own copy of the name. Every digit 1, 2 or 3 becomes a superscript wherever it
// stands, so digits may appear only as exponents.
QString Preferences::formatUnit(QString unit)
{
    unit.replace('.', ' ');
    // Must come before the remaining carets are removed, or the minus of an exponent would no
    // longer be recognised. For cm.h^-1 the steps give cm h^-1, then an overline in place of ^-,
    // and last a superscript 1.
    unit.replace(QLatin1String("^-"), QString(QChar(0x203E)));
    unit.remove('^');
    unit.replace('1', QChar(0x00B9));
    unit.replace('2', QChar(0x00B2));
    unit.replace('3', QChar(0x00B3));
    return unit;
}
