// The "Settings" element of the project file: writing and reading.
#include "Settings.h"

#include "DataFilterLinearTransform.h"
#include "DataFilterPositionInterpolate.h"
#include "DataFilterRemoveData.h"
#include "DataFilterTimeInterpolate.h"
#include "FolderPlaceholders.h"

#include <QFileInfo>

namespace
{
// Upper limit for the position count taken from a file. readData() applies it, and the count later
// sizes the TDP list in parseElement().
const int MaxPositions = 1000;

// One bit per sensor kind, so that a table row can name several kinds at once: Hfd is 1, the two
// HRM kinds are 2 | 4 = 6, Dynagage is 8 and Tdp is 16. The bits are built from the SensorKind
// values, the same way sensorElement() builds its own.
enum KindBit : unsigned {
    HfdBit = 1u << SensorKind::Hfd,
    HrmBits = (1u << SensorKind::HrmVelocities) | (1u << SensorKind::HrmRawTemperatures),
    DynagageBit = 1u << SensorKind::Dynagage,
    TdpBit = 1u << SensorKind::Tdp,
};

// One attribute of the "Sensor" element: the kinds that write it, the member
// it carries and whether it is read always or only when present.
struct SensorField {
    const char* name;
    unsigned kinds;
    // Each row sets exactly one of the three member pointers, and which one is set decides the
    // attribute's type. The code tests real, then integer, and takes flag for granted, so a row
    // with none set would go through a null member pointer.
    double Settings::*real;
    int Settings::*integer;
    bool Settings::*flag;
    // When true, the member is overwritten even if the attribute is missing; when false, a missing
    // attribute leaves it as it was. readSensor() looks at this only for the real fields.
    bool always;
};

// Drives both sensorElement() and readSensor(), so a new parameter needs one row here to be
// written and read. The row order is the order of the attributes in the file, and the names are
// part of the file format: renaming one would leave the value in existing projects unread.
const SensorField SensorFields[] = {
    {"ThermocoupleDistance", HfdBit, &Settings::thermocoupleDistance, nullptr, nullptr, true},
    {"FirstThermocoupleDepth", HfdBit, &Settings::firstThermocoupleDepth, nullptr, nullptr, true},
    {"AxialDistance", HfdBit, &Settings::axialDistance, nullptr, nullptr, true},
    {"TangentialDistance", HfdBit, &Settings::tangentialDistance, nullptr, nullptr, true},
    {"ThermocoupleDistanceHrm", HrmBits, &Settings::thermocoupleDistanceHrm, nullptr, nullptr, true},
    {"FirstThermocoupleDepthHrm", HrmBits, &Settings::firstThermocoupleDepthHrm, nullptr, nullptr, true},
    {"ProbeSpacing", HrmBits, &Settings::probeSpacing, nullptr, nullptr, true},
    {"WoundDiameter", HrmBits, &Settings::woundDiameter, nullptr, nullptr, true},
    {"PrePulseTemperature", HrmBits, nullptr, &Settings::prePulseTemperature, nullptr, false},
    {"HrmAlgorithm", HrmBits, nullptr, &Settings::hrmAlgorithm, nullptr, false},
    {"HrmXLowerThreshold", HrmBits, &Settings::hrmXLowerThreshold, nullptr, nullptr, false},
    {"HrmXUpperThreshold", HrmBits, &Settings::hrmXUpperThreshold, nullptr, nullptr, false},
    {"TMaxLowerThreshold", HrmBits, &Settings::tMaxLowerThreshold, nullptr, nullptr, false},
    {"TMaxUpperThreshold", HrmBits, &Settings::tMaxUpperThreshold, nullptr, nullptr, false},
    {"DynagageR", DynagageBit, &Settings::dynagageR, nullptr, nullptr, false},
    {"DynagageDx", DynagageBit, &Settings::dynagageDx, nullptr, nullptr, false},
    {"DynagageKshFixed", DynagageBit, nullptr, nullptr, &Settings::dynagageKshFixed, false},
    {"DynagageKshInitial", DynagageBit, &Settings::dynagageKshInitial, nullptr, nullptr, false},
    {"DynagageKshStartHour", DynagageBit, &Settings::dynagageKshStartHour, nullptr, nullptr, false},
    {"DynagageKshStopHour", DynagageBit, &Settings::dynagageKshStopHour, nullptr, nullptr, false},
    {"DynagageMinimalFlowPercentage", DynagageBit, &Settings::dynagageMinimalFlowPercentage, nullptr, nullptr,
     false},
    {"DynagageLowFlow", DynagageBit, nullptr, nullptr, &Settings::dynagageLowFlow, false},
    {"DynagageLowFlowDtThreshold", DynagageBit, &Settings::dynagageLowFlowDtThreshold, nullptr, nullptr,
     false},
    {"DynagageLowFlowPinPercentage", DynagageBit, &Settings::dynagageLowFlowPinPercentage, nullptr, nullptr,
     false},
    {"TdpThermocoupleDistance", TdpBit, &Settings::tdpThermocoupleDistance, nullptr, nullptr, false},
    {"TdpFirstThermocoupleDepth", TdpBit, &Settings::tdpFirstThermocoupleDepth, nullptr, nullptr, false},
    {"TdpScalingCoefficient", TdpBit, &Settings::tdpScalingCoefficient, nullptr, nullptr, false},
    {"TdpPowerCoefficient", TdpBit, &Settings::tdpPowerCoefficient, nullptr, nullptr, false},
};

// The 3D view attributes shared by "FluxDensity" and "FlowRate".
struct ViewFields {
    double Settings::*xScale;
    double Settings::*yScale;
    double Settings::*zScale;
    double Settings::*xAngle;
    double Settings::*yAngle;
    double Settings::*zAngle;
    double Settings::*zoom;
};

// The pointers are matched to ViewFields by position. As they all have the same type, two swapped
// entries would still compile and would store one value under the name of another.
const ViewFields FluxDensityView = {&Settings::fluxDensityXScaleMultiplier,
                                    &Settings::fluxDensityYScaleMultiplier,
                                    &Settings::fluxDensityZScaleMultiplier,
                                    &Settings::fluxDensityXAngle,
                                    &Settings::fluxDensityYAngle,
                                    &Settings::fluxDensityZAngle,
                                    &Settings::fluxDensityZoom};
const ViewFields FlowRateView = {&Settings::flowRateXScaleMultiplier,
                                 &Settings::flowRateYScaleMultiplier,
                                 &Settings::flowRateZScaleMultiplier,
                                 &Settings::flowRateXAngle,
                                 &Settings::flowRateYAngle,
                                 &Settings::flowRateZAngle,
                                 &Settings::flowRateZoom};

// "FluxDensity" and "FlowRate" use the same attribute names; the element around them keeps the two
// views apart. The names must match those in readView().
QString viewAttributes(Settings* s, const ViewFields& v)
{
    return Xml::attribute("XScaleMultiplier", s->*v.xScale) +
           Xml::attribute("YScaleMultiplier", s->*v.yScale) +
           Xml::attribute("ZScaleMultiplier", s->*v.zScale) + Xml::attribute("XAngle", s->*v.xAngle) +
           Xml::attribute("YAngle", s->*v.yAngle) + Xml::attribute("ZAngle", s->*v.zAngle) +
           Xml::attribute("Zoom", s->*v.zoom);
}

// An attribute that is absent leaves its member unchanged, so the defaults of init() stand in for
// it.
void readView(Settings* s, const ViewFields& v, const QXmlStreamAttributes& a)
{
    Xml::readPresent(a, "XScaleMultiplier", &(s->*v.xScale));
    Xml::readPresent(a, "YScaleMultiplier", &(s->*v.yScale));
    Xml::readPresent(a, "ZScaleMultiplier", &(s->*v.zScale));
    Xml::readPresent(a, "XAngle", &(s->*v.xAngle));
    Xml::readPresent(a, "YAngle", &(s->*v.yAngle));
    Xml::readPresent(a, "ZAngle", &(s->*v.zAngle));
    Xml::readPresent(a, "Zoom", &(s->*v.zoom));
}

// Decides only whether the second filter list is written. The reading side fills
// dataFiltersAsymmetric for any kind, so for the other kinds such filters live in memory but are
// not saved.
bool usesAsymmetricFilters(int kind)
{
    return kind == SensorKind::Hfd || kind == SensorKind::HrmRawTemperatures;
}

// Gives an empty string for an empty path, so storedDataFileName() treats two blank paths as the
// same folder.
QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

// Writes the enclosing element even for an empty list. The filters go out in list order and
// readDataFilter() appends them as they come, so their order survives saving and loading.
QString filterList(const QString& element, const QList<DataFilter*>& filters)
{
    QString text = "    <" + element + ">\n";
    for (DataFilter* filter : filters)
        text += filter->streamIndented("      ");
    return text + "    </" + element + ">\n";
}

// Must accept only names that newFilter() can build: readDataFilter() uses the new filter without
// a null check. A new filter class has to be added to both functions.
bool isFilterElement(const QString& element)
{
    return element == QLatin1String("DataFilterRemoveData") ||
           element == QLatin1String("DataFilterTimeInterpolate") ||
           element == QLatin1String("DataFilterPositionInterpolate") ||
           element == QLatin1String("DataFilterLinearTransform");
}

// The caller owns the returned filter. The name of an unknown element gives nullptr.
DataFilter* newFilter(const QString& element)
{
    if (element == QLatin1String("DataFilterRemoveData"))
        return new DataFilterRemoveData;
    if (element == QLatin1String("DataFilterTimeInterpolate"))
        return new DataFilterTimeInterpolate;
    if (element == QLatin1String("DataFilterPositionInterpolate"))
        return new DataFilterPositionInterpolate;
    if (element == QLatin1String("DataFilterLinearTransform"))
        return new DataFilterLinearTransform;
    return nullptr;
}
} // namespace

// A data file beside the project is stored by its bare name, so the two can be moved together: for
// /work/tree.xml and /work/data.csv the result is "data.csv". Other paths go through
// FolderPlaceholders. The folders are compared as text, so a symbolic link to the same folder
// counts as a different one.
QString Settings::storedDataFileName() const
{
    if (folderOf(dataFileName) == folderOf(projectFileName))
        return QFileInfo(dataFileName).fileName();
    return FolderPlaceholders::documentsToStored(dataFileName);
}

QString Settings::sensorElement()
{
    // A blank instance with kind -1 writes no "Sensor" element. The check also protects the shift
    // below, which is undefined for a negative count.
    if (sensorKind < SensorKind::Hfd || sensorKind > SensorKind::Tdp)
        return QString();
    const unsigned bit = 1u << sensorKind;
    QString text = "  <Sensor" + attribute("SensorName", sensorName);
    for (const SensorField& field : SensorFields) {
        if (!(field.kinds & bit))
            continue;
        if (field.real)
            text += attribute(field.name, this->*field.real);
        else if (field.integer)
            text += attribute(field.name, this->*field.integer);
        else
            text += attribute(field.name, this->*field.flag);
    }
    text += ">\n";
    // The entries are matched to positions by their order alone: parseElement() gives the first
    // one to position 0, the second to position 1 and so on.
    if (sensorKind == SensorKind::Tdp) {
        text += "    <TdpDeltaTMaxSettings>\n";
        for (TdpDeltaTMax& entry : tdpDeltaTMaxList)
            text += entry.streamIndented("      ");
        text += "    </TdpDeltaTMaxSettings>\n";
    }
    return text + "  </Sensor>\n";
}

QString Settings::signalsElement()
{
    QString text = "  <Signals" + attribute("Symmetric", symmetric) + ">\n";
    text += signalsPlotProperties.streamIndented("    ");
    text += filterList("DataFilters", dataFilters);
    if (usesAsymmetricFilters(sensorKind))
        text += filterList("DataFiltersAsymmetric", dataFiltersAsymmetric);
    return text + "  </Signals>\n";
}

// Builds the element as text, in an order the reader depends on: "Data" comes first because it
// sets numPositions, which the periods and the TDP list need. Parts that belong to one sensor kind
// are left out for the others. The kind itself is not written here, so the creator has to set it
// again on loading.
QString Settings::stream()
{
    // The spans of its filters and periods are the record's.
    const RecordClock onClock(periods.clock());
    // onClock above must stay a named variable: it is then alive until the function returns and so
    // covers the periods and filters streamed below, whereas an unnamed temporary would end at
    // once.
    QString text = "<Settings" + attribute("CurrentModuleName", currentModuleName) + ">\n";
    text += "  <Data" + attribute("TreeSpecies", treeSpecies) + attribute("TreeIdentifier", treeIdentifier) +
            attribute("DataFileName", storedDataFileName()) + attribute("NumDates", numDates) +
            attribute("NumPositions", numPositions) + attribute("Description", description) +
            ">\n  </Data>\n";
    text += periods.streamIndented("  ");
    // Only the path of the diameter series is saved, its parts joined with '@' ("a", "b" becomes
    // "a@b") and split again in readWood(). The diameters are not, so loadStemDiametersFromFile()
    // has to run after a project is read.
    text += "  <Wood" + attribute("DimensionsType", dimensionsType) +
            attribute("StemCircumference", stemCircumference) + attribute("StemDiameter", fixedStemDiameter) +
            attribute("StemDiameterFromFilePath",
                      FolderPlaceholders::toStored(stemDiameterFromFilePath.join('@'))) +
            attribute("BarkThickness", barkThickness) + attribute("XylemRadius", fixedXylemRadius) +
            attribute("SapWoodDepth", sapWoodDepth) +
            attribute("BeyondLastThermistor", beyondLastThermistor) +
            attribute("ThermalDiffusivity", thermalDiffusivity) +
            attribute("ThermalDiffusivityAdvanced", thermalDiffusivityAdvanced) +
            attribute("SapWoodFreshWeight", sapWoodFreshWeight) +
            attribute("SapWoodDryWeight", sapWoodDryWeight) +
            attribute("SapWoodFreshVolume", sapWoodFreshVolume) + attribute("DynagageKst", dynagageKst) +
            ">\n  </Wood>\n";
    text += sensorElement();
    text += signalsElement();
    if (sensorKind == SensorKind::Hfd)
        text += "  <K-values" + attribute("Position", kValuePosition) + ">\n" +
                kValuesVisualizePlotProperties.streamIndented("    ") + "  </K-values>\n";
    if (sensorKind == SensorKind::Dynagage)
        text +=
            "  <Calculations>\n" + calculationsPlotProperties.streamIndented("    ") + "  </Calculations>\n";
    text += "  <FluxDensity" +
            attribute("FluxDensityFormulaSwitchThreshold", fluxDensityFormulaSwitchThreshold) +
            attribute("RadialProfileSpeed", radialProfileSpeed) + viewAttributes(this, FluxDensityView) +
            ">\n" + fluxDensityPlotProperties.streamIndented("    ") + "  </FluxDensity>\n";
    text += "  <FlowRate" + viewAttributes(this, FlowRateView) + ">\n" +
            flowRatePlotProperties.streamIndented("    ") + "  </FlowRate>\n";
    return text + "</Settings>\n";
}

void Settings::readData(const QXmlStreamAttributes& attributes)
{
    readPresent(attributes, "TreeSpecies", &treeSpecies);
    readPresent(attributes, "TreeIdentifier", &treeIdentifier);
    // The data loader has already set the path of the file it really read
    // (perhaps relocated by the user); the stored name only fills a blank.
    const QString stored = FolderPlaceholders::documentsFromStored(readText(attributes, "DataFileName"));
    if (dataFileName.isEmpty())
        dataFileName = stored;
    // Negative or huge counts can only come from a damaged file.
    numDates = qMax(0, readInt(attributes, "NumDates"));
    // A stored 5000 becomes 1000 and -3 becomes 0. The limit matters because parseElement()
    // creates one TDP entry per position.
    numPositions = qBound(0, readInt(attributes, "NumPositions"), MaxPositions);
    description = readText(attributes, "Description");
    // Done right here because stream() writes "Periods" after "Data", so the periods know their
    // position count before they are parsed.
    periods.setNumPositions(numPositions);
}

// Reads the wood dimensions and fills gaps from the xylem radius, so the order counts: diameter,
// bark and radius first, then the circumference that may be derived from them.
void Settings::readWood(const QXmlStreamAttributes& attributes)
{
    readPresent(attributes, "DimensionsType", &dimensionsType);
    const bool hasDiameter = readPresent(attributes, "StemDiameter", &fixedStemDiameter);
    QString path;
    if (readPresent(attributes, "StemDiameterFromFilePath", &path))
        stemDiameterFromFilePath = FolderPlaceholders::fromStored(path).split('@');
    const bool hasBark = readPresent(attributes, "BarkThickness", &barkThickness);
    readPresent(attributes, "XylemRadius", &fixedXylemRadius);
    // If either the diameter or the bark thickness is missing, both are replaced, even the one
    // that was read. With XylemRadius 3.0 the diameter becomes 6.0 and the bark 0.0, which keeps
    // diameter = 2 * (radius + bark).
    if (!hasDiameter || !hasBark) {
        fixedStemDiameter = 2.0 * fixedXylemRadius;
        barkThickness = 0.0;
    }
    // The factor is 2 * pi, applied to the radius including bark: radius 3.0 and bark 0.5 give
    // about 21.99 cm. It has to follow the fallback above, which may reset the bark.
    if (!readPresent(attributes, "StemCircumference", &stemCircumference))
        stemCircumference = (fixedXylemRadius + barkThickness) * 6.283185307179586;
    readPresent(attributes, "SapWoodDepth", &sapWoodDepth);
    readPresent(attributes, "BeyondLastThermistor", &beyondLastThermistor);
    readPresent(attributes, "ThermalDiffusivity", &thermalDiffusivity);
    readPresent(attributes, "ThermalDiffusivityAdvanced", &thermalDiffusivityAdvanced);
    readPresent(attributes, "SapWoodFreshWeight", &sapWoodFreshWeight);
    readPresent(attributes, "SapWoodDryWeight", &sapWoodDryWeight);
    readPresent(attributes, "SapWoodFreshVolume", &sapWoodFreshVolume);
    readPresent(attributes, "DynagageKst", &dynagageKst);
}

// Tries each row of the table whatever the sensor kind, as the file holds only the attributes of
// the kind that wrote it. For rows of other kinds, optional members therefore keep their values.
void Settings::readSensor(const QXmlStreamAttributes& attributes)
{
    sensorName = readText(attributes, "SensorName");
    for (const SensorField& field : SensorFields) {
        const QString name = QString::fromLatin1(field.name);
        // The two branches yield different types, a double and a bool, so both are cast to void to
        // make the conditional expression valid.
        if (field.real)
            field.always ? void(this->*field.real = readDouble(attributes, name))
                         : void(readPresent(attributes, name, &(this->*field.real)));
        else if (field.integer)
            readPresent(attributes, name, &(this->*field.integer));
        else
            readPresent(attributes, name, &(this->*field.flag));
    }
}

void Settings::readDataFilter(const QString& name)
{
    DataFilter* filter = newFilter(name);
    // The enclosing element chooses the list. Once appended, the filter is owned by that list, and
    // the destructor or init() deletes it.
    if (elementStack.contains(QLatin1String("DataFiltersAsymmetric")))
        dataFiltersAsymmetric.append(filter);
    else
        dataFilters.append(filter);
    filter->parse(extract(name));
}

// Turns the two older filter elements into present filter objects. filterList() writes them like
// any other filter, so saving the project moves them into the current lists.
void Settings::readLegacyFilter(const QString& name, const QXmlStreamAttributes& attributes)
{
    if (name == QLatin1String("BadDataRemove")) {
        auto* symmetricFilter = new DataFilterRemoveData;
        dataFilters.append(symmetricFilter);
        symmetricFilter->parse(extract(name));
        // One "BadDataRemove" applies to both lists. It needs a second object, since each list
        // deletes its own filters and a shared pointer would be freed twice. The time span is
        // copied after parse(), which is what fills it.
        auto* asymmetricFilter = new DataFilterRemoveData;
        asymmetricFilter->beginDateTime = symmetricFilter->beginDateTime;
        asymmetricFilter->endDateTime = symmetricFilter->endDateTime;
        dataFiltersAsymmetric.append(asymmetricFilter);
        return;
    }
    // "Time" and "Symmetric" are the only values tested: any other InterpolateType gives a
    // position filter, and any other DataType goes to the asymmetric list. For example, "Time"
    // with "Asymmetric" appends a time filter to dataFiltersAsymmetric.
    const bool time = attributes.value("InterpolateType") == QLatin1String("Time");
    const bool symmetricSet = attributes.value("DataType") == QLatin1String("Symmetric");
    // The casts give both branches the common base type, which the conditional operator cannot
    // work out from two unrelated derived pointers.
    DataFilter* filter = time ? static_cast<DataFilter*>(new DataFilterTimeInterpolate)
                              : static_cast<DataFilter*>(new DataFilterPositionInterpolate);
    (symmetricSet ? dataFilters : dataFiltersAsymmetric).append(filter);
    filter->parse(extract(name));
}

// The graph is chosen by the "Name" attribute and not by the surrounding element. A name that
// matches none of the five changes nothing.
void Settings::readPlotProperties(const QXmlStreamAttributes& attributes)
{
    const QString name = attributes.value("Name").toString();
    PlotProperties* target = nullptr;
    if (name == QLatin1String("Signals"))
        target = &signalsPlotProperties;
    else if (name == QLatin1String("KValuesVisualize"))
        target = &kValuesVisualizePlotProperties;
    else if (name == QLatin1String("Calculations"))
        target = &calculationsPlotProperties;
    else if (name == QLatin1String("FluxDensity"))
        target = &fluxDensityPlotProperties;
    else if (name == QLatin1String("FlowRate"))
        target = &flowRatePlotProperties;
    if (target)
        target->parse(extract(QStringLiteral("PlotProperties")));
}

// Dispatches on the element name alone, without checking where it is nested. It returns true for
// each name, including those no branch handles, such as the plain "DataFilters" wrapper.
bool Settings::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("Settings")) {
        readPresent(attributes, "CurrentModuleName", &currentModuleName);
    } else if (name == QLatin1String("Data")) {
        readData(attributes);
    } else if (name == QLatin1String("Periods") || name == QLatin1String("SingleDays")) {
        periods.parse(extract(name));
    } else if (name == QLatin1String("Wood")) {
        readWood(attributes);
    } else if (name == QLatin1String("Sensor")) {
        readSensor(attributes);
    } else if (name == QLatin1String("TdpDeltaTMaxSettings")) {
        // Fills the list with default entries up front, so it has one per position even if the
        // file holds fewer: with 3 positions and 2 stored entries, the third keeps its defaults.
        // "Data" must have been read by now, or numPositions is not the file's.
        tdpDeltaTMaxParseIndex = 0;
        tdpDeltaTMaxList.clear();
        for (int i = 0; i < numPositions; ++i)
            tdpDeltaTMaxList.append(TdpDeltaTMax());
    } else if (name == QLatin1String("TdpDeltaTMax")) {
        // Entries beyond the last position are skipped. The list size is tested as well, because
        // an entry may turn up when the list has not been filled to numPositions.
        if (tdpDeltaTMaxParseIndex < numPositions && tdpDeltaTMaxParseIndex < tdpDeltaTMaxList.size())
            tdpDeltaTMaxList[tdpDeltaTMaxParseIndex].parse(extract(name));
        ++tdpDeltaTMaxParseIndex;
    } else if (name == QLatin1String("Signals")) {
        symmetric = readBool(attributes, "Symmetric");
    } else if (isFilterElement(name)) {
        readDataFilter(name);
    } else if (name == QLatin1String("BadDataRemove") || name == QLatin1String("BadDataInterpolate")) {
        readLegacyFilter(name, attributes);
    } else if (name == QLatin1String("K-values")) {
        kValuePosition = readInt(attributes, "Position");
    } else if (name == QLatin1String("FluxDensity")) {
        readPresent(attributes, "FluxDensityFormulaSwitchThreshold", &fluxDensityFormulaSwitchThreshold);
        readPresent(attributes, "RadialProfileSpeed", &radialProfileSpeed);
        readView(this, FluxDensityView, attributes);
    } else if (name == QLatin1String("FlowRate")) {
        readView(this, FlowRateView, attributes);
    } else if (name == QLatin1String("PlotProperties")) {
        readPlotProperties(attributes);
    }
    return true;
}
