#pragma once

#include "DataFilter.h"
#include "KValue.h"
#include "Periods.h"
#include "PlotProperties.h"
#include "TdpDeltaTMax.h"
#include "Xml.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The sensor kind: selects the data layout, views, filters and calculations.
namespace SensorKind
{
enum Value { Hfd = 0, HrmVelocities = 1, HrmRawTemperatures = 2, Dynagage = 3, Tdp = 4 };
}

namespace DimensionsType
{
enum Value { FixedForEntireDataset = 0, FromFile = 1 };
}

namespace BeyondLastThermistor
{
enum Value { LinearDecrease = 0, HoldValue = 1 };
}

namespace PrePulseTemperatureMethod
{
enum Value { Average30Seconds = 0, AverageLast3Seconds = 1, SlopeAndIntercept = 2 };
}

namespace HrmAlgorithm
{
enum Value { Hrm = 0, HrmX = 1, MaxMax = 2, Chpm = 3, TMax = 4, HrmOld = 5 };
}

// Everything the user sets or the analysis needs for one sap-flow sensor:
// tree and data information, analysis periods with their K-values, wood
// dimensions, sensor geometry and method parameters of each sensor kind, the
// two data-filter lists, the 3D view parameters and one PlotProperties per
// module graph. Stored in the project as the element "Settings".
//
// Owns the filters of both lists and its periods. Copy assignment copies the
// filter pointers and the period pointers: a copy that is to live on its own
// calls clearDataFilters() and gets a fresh Periods before use.
class Settings : public Xml
{
public:
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings& other) = default;
    ~Settings() override;

    void init();
    void clearDataFilters();
    void updateSizes();
    void loadStemDiametersFromFile();
    double stemDiameter() const;
    double xylemRadius() const;
    double xylemRadius(QDateTime dateTime) const;
    KValue* currentKValueObject() const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    QString currentModuleName;
    QString treeSpecies;
    QString treeIdentifier;
    QString projectFileName;
    QString dataFileName;
    int numDates = 0;
    int numPositions = 0;
    QString description;
    Periods periods;
    int dimensionsType = DimensionsType::FixedForEntireDataset;
    double stemCircumference = 6.3; // cm
    double fixedStemDiameter = 2.0; // cm
    QStringList stemDiameterFromFilePath;
    QVector<QDateTime> stemDiameterDateTimes;
    QVector<double> stemDiameters; // cm
    QVector<double> xylemRadii;    // cm
    QVector<double> stemDiameterSeconds;
    double barkThickness = 0.0;    // cm
    double fixedXylemRadius = 1.0; // cm
    double sapWoodDepth = 1.0;     // cm
    int beyondLastThermistor = BeyondLastThermistor::LinearDecrease;
    double thermalDiffusivity = 0.0025; // cm^2.s^-1
    bool thermalDiffusivityAdvanced = false;
    double sapWoodFreshWeight = 1.0; // g
    double sapWoodDryWeight = 0.5;   // g
    double sapWoodFreshVolume = 1.0; // cm^3
    double calculatedThermalDiffusivity = 0.0;
    double woundCorrectionFactor = 0.0;
    double vsCorrectionFactor = 0.0;
    double dynagageKst = 0.0; // W.m^-1.K^-1
    // Set by the creator; -1 (no family) until then, as in the main window's
    // blank instance.
    int sensorKind = -1;
    QString sensorName;
    double thermocoupleDistance = 1.0;
    double firstThermocoupleDepth = 0.5;
    double axialDistance = 1.5;
    double tangentialDistance = 0.5;
    double thermocoupleDistanceHrm = 1.5;
    double firstThermocoupleDepthHrm = 0.75;
    double probeSpacing = 0.5;
    double woundDiameter = 0.18;
    int prePulseTemperature = PrePulseTemperatureMethod::SlopeAndIntercept;
    int hrmAlgorithm = HrmAlgorithm::Hrm;
    double hrmXLowerThreshold = 0.67;
    double hrmXUpperThreshold = 0.83;
    double tMaxLowerThreshold = 0.5;
    double tMaxUpperThreshold = 0.8;
    double dynagageR = 0.0;  // Ohm
    double dynagageDx = 0.0; // mm
    bool dynagageKshFixed = false;
    double dynagageKshInitial = 0.0; // W.mV^-1
    double dynagageKshStartHour = 4.0;
    double dynagageKshStopHour = 5.5;
    double dynagageMinimalFlowPercentage = 0.0;
    bool dynagageLowFlow = false;
    double dynagageLowFlowDtThreshold = 0.75;
    double dynagageLowFlowPinPercentage = 20.0;
    double tdpThermocoupleDistance = 0.5;
    double tdpFirstThermocoupleDepth = 0.15;
    double tdpScalingCoefficient = 0.0119;
    double tdpPowerCoefficient = 1.231;
    QList<TdpDeltaTMax> tdpDeltaTMaxList;
    int tdpDeltaTMaxParseIndex = 0;
    bool symmetric = true;
    PlotProperties signalsPlotProperties;
    QList<DataFilter*> dataFilters;
    int currentDataFilterRow = 0;
    QList<DataFilter*> dataFiltersAsymmetric;
    int currentDataFilterAsymmetricRow = 0;
    int kValuePosition = 0;
    QDate kValueDay;
    PlotProperties kValuesVisualizePlotProperties;
    PlotProperties calculationsPlotProperties;
    double fluxDensityFormulaSwitchThreshold = 0.0;
    PlotProperties fluxDensityPlotProperties;
    int radialProfileSpeed = 4;
    double fluxDensityXScaleMultiplier = 1.0;
    double fluxDensityYScaleMultiplier = 1.0;
    double fluxDensityZScaleMultiplier = 1.0;
    double fluxDensityXAngle = 45.0;
    double fluxDensityYAngle = 0.0;
    double fluxDensityZAngle = 15.0;
    double fluxDensityZoom = 0.2;
    PlotProperties flowRatePlotProperties;
    double flowRateXScaleMultiplier = 1.0;
    double flowRateYScaleMultiplier = 1.0;
    double flowRateZScaleMultiplier = 1.0;
    double flowRateXAngle = 45.0;
    double flowRateYAngle = 0.0;
    double flowRateZAngle = 15.0;
    double flowRateZoom = 0.2;

private:
    void readData(const QXmlStreamAttributes& attributes);
    void readWood(const QXmlStreamAttributes& attributes);
    void readSensor(const QXmlStreamAttributes& attributes);
    void readDataFilter(const QString& name);
    void readLegacyFilter(const QString& name, const QXmlStreamAttributes& attributes);
    void readPlotProperties(const QXmlStreamAttributes& attributes);
    QString sensorElement();
    QString signalsElement();
    QString storedDataFileName() const;
};
