#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The process-wide display preferences: default graph font sizes and, for
// velocity, flux density, flow rate and volume, the preferred display unit
// with the factor from the internal unit (cm.h^-1, cm^3.cm^-2.h^-1, cm^3.h^-1,
// cm^3). Values are computed and stored in internal units and converted only
// when shown or exported.
class Preferences
{
public:
    static Preferences* instance();
    // The single object, the one instance() returns.
    static Preferences& s_instance;
    virtual ~Preferences();

    // Multiplier of the current unit; 1.0 when the current unit is not listed.
    double velocityMultiplier() const;
    double fluxDensityMultiplier() const;
    double flowRateMultiplier() const;
    double volumeMultiplier() const;

    // Display text of a plain unit name: "cm^3.cm^-2.h^-1" -> "cm³ cm‾² h‾¹".
    static QString formatUnit(QString unit);

    // Display texts of the units values are shown in. A current unit that is
    // not listed shows the internal unit, whose multiplier (1.0) is in use.
    QString velocityUnit() const { return formatUnit(unitInUse(currentVelocityUnit, velocityUnits)); }
    QString fluxDensityUnit() const
    {
        return formatUnit(unitInUse(currentFluxDensityUnit, fluxDensityUnits));
    }
    QString flowRateUnit() const { return formatUnit(unitInUse(currentFlowRateUnit, flowRateUnits)); }
    QString volumeUnit() const { return formatUnit(unitInUse(currentVolumeUnit, volumeUnits)); }

    // Replaces every current unit that is not in its list by the internal
    // unit, so plain-name labels and values agree (after reading a hand-edited
    // settings store).
    void resetUnknownUnits();

    int graphTitleFontSize = 12;
    int xAxisTitleFontSize = 11;
    int xAxisLabelsFontSize = 10;
    int firstYAxisTitleFontSize = 11;
    int firstYAxisLabelsFontSize = 10;
    int secondYAxisTitleFontSize = 11;
    int secondYAxisLabelsFontSize = 10;
    QString currentVelocityUnit;
    QStringList velocityUnits;
    QList<double> velocityMultipliers;
    QString currentFluxDensityUnit;
    QStringList fluxDensityUnits;
    QList<double> fluxDensityMultipliers;
    QString currentFlowRateUnit;
    QStringList flowRateUnits;
    QList<double> flowRateMultipliers;
    QString currentVolumeUnit;
    QStringList volumeUnits;
    QList<double> volumeMultipliers;

private:
    Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    static QString unitInUse(const QString& current, const QStringList& units);
    static double multiplier(const QString& current, const QStringList& units,
                             const QList<double>& multipliers);
};
