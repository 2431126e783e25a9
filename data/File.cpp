#include "File.h"

#include "DataContainer.h"
#include "DataFileHeader.h"
#include "DataFilePath.h"
#include "FileLoadWarning.h"
#include "FolderPlaceholders.h"
#include "Globals.h"
#include "NonQeltTextReader.h"
#include "Prompts.h"
#include "ReadingPlacement.h"
#include "RegularFile.h"
#include "Sensor.h"
#include "Settings.h"
#include "TextLineReader.h"
#include "TextRules.h"
#include "TimeLineClock.h"

#include <QFile>
#include <QFileInfo>

namespace
{
const QString ProblemTitle = QStringLiteral("Problem loading data file");

bool failCritical(const QString& text)
{
    Prompts::instance()->critical(ProblemTitle, text);
    return false;
}

// The calculation chain of each sensor kind, in the order the stages run.
using Stage = void (DataContainer::*)();
QVector<Stage> chain(int sensorKind)
{
    switch (sensorKind) {
    case SensorKind::Hfd:
        return {&DataContainer::extractCurrentPeriod, &DataContainer::calculateKValues,
                &DataContainer::calculateSMinusAPlusK_AMinusK, &DataContainer::calculateFluxDensity,
                &DataContainer::calculateFlowRate};
    case SensorKind::HrmVelocities:
        return {&DataContainer::extractCurrentPeriod, &DataContainer::calculateCorrectedVelocities,
                &DataContainer::calculateFlowRate};
    case SensorKind::HrmRawTemperatures:
        return {&DataContainer::extractCurrentPeriod, &DataContainer::calculateRawVelocities,
                &DataContainer::calculateCorrectedVelocities, &DataContainer::calculateFlowRate};
    case SensorKind::Dynagage:
        return {&DataContainer::extractCurrentPeriod, &DataContainer::calculateDynagage,
                &DataContainer::calculateFlowRate};
    case SensorKind::Tdp:
        return {&DataContainer::extractCurrentPeriod, &DataContainer::calculateTdp,
                &DataContainer::calculateFlowRate};
    default:
        return {};
    }
}
} // namespace

File::File(const QString& path) : fileName(path) {}

File::~File()
{
    deleteSensors();
}

void File::deleteSensors()
{
    qDeleteAll(sensorDataList);
    sensorDataList.clear();
    qDeleteAll(sensorSettingsList);
    sensorSettingsList.clear();
    qDeleteAll(nonSapFlowSensors);
    nonSapFlowSensors.clear();
}

void File::setProjectFileName(const QString& name)
{
    for (Settings* settings : qAsConst(sensorSettingsList))
        settings->projectFileName = name;
}

DataContainer* File::sensorData(const QString& name) const
{
    const int index = sensorNames.indexOf(name);
    return index >= 0 && index < sensorDataList.size() ? sensorDataList[index] : nullptr;
}

Settings* File::sensorSettings(const QString& name) const
{
    const int index = sensorNames.indexOf(name);
    return index >= 0 && index < sensorSettingsList.size() ? sensorSettingsList[index] : nullptr;
}

Sensor* File::nonSapFlowSensor(const QString& name) const
{
    const int index = nonSapFlowSensorNames.indexOf(name);
    return index >= 0 && index < nonSapFlowSensors.size() ? nonSapFlowSensors[index] : nullptr;
}

QDateTime File::beginDateTime() const
{
    // Later than any sample: the start of a file without one.
    QDateTime result = ReadingPlacement().dateTimeOf(QDate(3000, 1, 1), QTime(0, 0));
    const auto take = [&result](const QDateTime& dateTime) {
        if (dateTime.isValid() && dateTime < result)
            result = dateTime;
    };
    if (fileKind == DataFileKind::NonQelt) {
        if (!dateTimes.isEmpty())
            result = dateTimes.first();
    } else if (fileKind == DataFileKind::Instrument) {
        for (const DataContainer* data : sensorDataList)
            take(data->beginDateTimeAll());
        for (const Sensor* sensor : nonSapFlowSensors)
            take(sensor->beginDateTime());
    }
    return result;
}

QDateTime File::endDateTime() const
{
    QDateTime result;
    const auto take = [&result](const QDateTime& dateTime) {
        if (dateTime.isValid() && (!result.isValid() || result < dateTime))
            result = dateTime;
    };
    if (fileKind == DataFileKind::NonQelt) {
        if (!dateTimes.isEmpty())
            result = dateTimes.last();
    } else if (fileKind == DataFileKind::Instrument) {
        for (const DataContainer* data : sensorDataList)
            take(data->endDateTimeAll());
        for (const Sensor* sensor : nonSapFlowSensors)
            take(sensor->endDateTime());
    }
    return result;
}

void File::calculate()
{
    for (int i = 0; i < sensorDataList.size() && i < sensorSettingsList.size(); ++i) {
        DataContainer* data = sensorDataList[i];
        for (Stage stage : chain(sensorSettingsList[i]->sensorKind))
            (data->*stage)();
    }
}

QString File::stream()
{
    QString text = "<File" + attribute("FileName", FolderPlaceholders::toStored(fileName)) + ">\n";
    text += nonQeltSettings.streamIndented("  ");
    for (int i = 0; i < sensorNames.size() && i < sensorSettingsList.size(); ++i) {
        text += "  <FileSensor" + attribute("Name", sensorNames[i]) + ">\n";
        text += sensorSettingsList[i]->streamIndented("    ");
        text += "  </FileSensor>\n";
    }
    return text + "</File>\n";
}

int File::sensorIndexForStoredName(const QString& name) const
{
    // The exact name first; a sensor whose name merely contains the stored
    // one only when no sensor has exactly that name.
    const int exact = sensorNames.indexOf(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < sensorNames.size(); ++i)
        if (sensorNames[i].contains(name))
            return i;
    return -1;
}

bool File::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("FileSensor")) {
        if (!attributes.hasAttribute("Name"))
            return true;
        const int index = sensorIndexForStoredName(attributes.value("Name").toString());
        if (index < 0 || index >= sensorSettingsList.size())
            return true;
        Settings* settings = sensorSettingsList[index];
        const bool ok = settings->parse(extract(name));
        // The file as found now names the data and the sensor, whatever the
        // project recorded (the file may have been located elsewhere).
        settings->dataFileName = fileName;
        settings->sensorName = sensorNames[index];
        settings->sensorKind = sensorKinds.value(index, settings->sensorKind);
        if (index < sensorDataList.size())
            keepSizesOfTheData(settings, sensorDataList[index]);
        return ok;
    }
    if (name == QLatin1String("FileNonQeltSettings"))
        return nonQeltSettings.parse(extract(name));
    return true;
}

void File::keepSizesOfTheData(Settings* settings, const DataContainer* data)
{
    // The file may have changed since the project was saved: the positions
    // and days of the data as read hold, so that no list of the settings is
    // shorter (or longer) than the series it describes. Settings of a sensor
    // that could not be read stay as stored.
    if (data->dateTimesAll.isEmpty() || !data->errorString.isEmpty())
        return;
    settings->numPositions = data->numPositions;
    settings->numDates = data->datesAll.size();
    settings->updateSizes();
    // Periods were read with the stored count, which only takes effect for
    // periods made later: those of another count are set to the data's.
    for (Period* period : qAsConst(settings->periods.periods))
        if (period->kValues.size() != data->numPositions)
            period->setNumPositions(data->numPositions);
    if (settings->sensorKind == SensorKind::Tdp) {
        while (settings->tdpDeltaTMaxList.size() > data->numPositions)
            settings->tdpDeltaTMaxList.removeLast();
        while (settings->tdpDeltaTMaxList.size() < data->numPositions)
            settings->tdpDeltaTMaxList.append(TdpDeltaTMax());
    }
}

bool File::locateMissingFile()
{
    const QString shown =
        QFileInfo(fileName).filePath().replace(QLatin1String("$(DOCUMENTSFOLDER)"), g_documentsFolder);
    Prompts::instance()->warning(QStringLiteral("Data file does not exist"),
                                 "Could not locate:\n" + shown + "\nPlease locate it manually." +
                                     DataFileHeader::closingNote(fileName));
    const QString name = QFileInfo(fileName).fileName();
    const QString filter = name.contains(QLatin1Char(' '))
                               ? QStringLiteral("Text files (*.csv *.txt);;Raw temperature files (*.bin)")
                               : name;
    const QString chosen = Prompts::instance()->openFileName(QStringLiteral("Open data file"),
                                                             g_documentsFolder + "/Corvane", filter);
    if (chosen.isEmpty())
        return false;
    locatedFrom = fileName;
    fileName = chosen;
    return true;
}

bool File::load()
{
    if (fileName.isEmpty())
        return failCritical("Empty filename" + DataFileHeader::closingNote(fileName));
    // Names and objects go together, so a load that stops half-way never
    // leaves names without objects.
    deleteSensors();
    locatedFrom.clear();
    sensorNames.clear();
    sensorKinds.clear();
    nonSapFlowSensorNames.clear();

    // A bare name lies beside the project (when there is one).
    if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')) &&
        !g_projectFileName.isEmpty())
        fileName = QFileInfo(g_projectFileName).absolutePath() + "/" + fileName;
    if (!QFileInfo::exists(fileName))
        locateMissingFile();
    // Never opened: a device may be read forever, a pipe block the open.
    if (DataFilePath::refuseNotRegular(fileName))
        return false;

    TextLineReader reader(fileName);
    if (!reader.open())
        return failCritical(DataFilePath::unopenedText(fileName, reader.errorString()) +
                            DataFileHeader::closingNote(fileName));
    const TextRules::FirstPass pass = TextRules::firstPass(&reader);
    const QString delimiter = pass.delimiter;
    if (pass.lineCount == 0)
        return failCritical("Empty data file:\n" + fileName + DataFileHeader::closingNote(fileName));

    DataFileHeader::Sensors found;
    QString error;
    const DataFilePath::Suffix suffix = DataFilePath::suffix(fileName);
    if (suffix == DataFilePath::Suffix::Csv) {
        TextRules::Marker marker = TextRules::Marker::None;
        QString line;
        QString asWritten; // the marker line with its quotes, whose fields may hold the delimiter
        while (marker == TextRules::Marker::None && !reader.atEnd()) {
            asWritten = reader.readLine();
            line = TextRules::joinedCells(asWritten, delimiter);
            marker = TextRules::marker(line, delimiter);
        }
        if (marker == TextRules::Marker::None)
            return failCritical(
                "Did not find a valid comma separated header line with \n(1) 'date' and 'time'; "
                "(2) 'Device Serial'; (3) 'Serial Number' in it for:\n" +
                fileName + DataFileHeader::closingNote(fileName));
        if (marker == TextRules::Marker::DateTime) {
            if (!DataFileHeader::dateTime(asWritten, delimiter, fileName, &found, &error))
                return failCritical(error);
        } else {
            found = DataFileHeader::instrument(line, &reader, delimiter);
        }
    } else if (suffix == DataFilePath::Suffix::Bin) {
        QFile file(fileName);
        if (!RegularFile::open(&file, &error))
            return failCritical(DataFilePath::unopenedText(fileName, error) +
                                DataFileHeader::closingNote(fileName));
        if (!DataFileHeader::rawTemperatures(file.readAll(), &found, &error))
            return failCritical(error);
    }
    sensorNames = found.sapFlowNames;
    sensorKinds = found.sapFlowKinds;
    nonSapFlowSensorNames = found.otherNames;
    return createSensors(found.otherTypes);
}

bool File::createSensors(const QList<int>& nonSapFlowTypes)
{
    // Every named sensor gets its objects before any is read, so that a
    // failing read keeps the lists parallel (and the stored settings of the
    // later sensors a place to go).
    for (int i = 0; i < sensorNames.size(); ++i) {
        Settings* settings = new Settings;
        settings->dataFileName = fileName;
        settings->sensorName = sensorNames[i];
        settings->sensorKind = sensorKinds[i];
        sensorSettingsList.append(settings);
        DataContainer* data = new DataContainer;
        data->settings = settings;
        sensorDataList.append(data);
    }
    for (int i = 0; i < nonSapFlowSensorNames.size(); ++i)
        nonSapFlowSensors.append(
            new Sensor(nonSapFlowSensorNames[i], fileName, Sensor::FileType(nonSapFlowTypes.value(i))));

    // Every sensor reads the file on its own: what they met is one warning,
    // or the details of the one box of a file that cannot be loaded.
    FileLoadWarning warning(fileName);
    for (int i = 0; i < sensorDataList.size(); ++i) {
        if (!sensorDataList[i]->load()) {
            const Settings* settings = sensorSettingsList[i];
            warning.showFailure(ProblemTitle,
                                "Unable to load data file: \n" + settings->dataFileName + " (" +
                                    settings->sensorName + ")\n" + sensorDataList[i]->errorString,
                                DataFileHeader::closingNote(settings->dataFileName));
            return false;
        }
    }
    for (int i = 0; i < nonSapFlowSensors.size(); ++i) {
        if (!nonSapFlowSensors[i]->load()) {
            warning.showFailure(ProblemTitle,
                                "Unable to load data file: \n" + fileName + " (" + nonSapFlowSensorNames[i] +
                                    ")\n" + nonSapFlowSensors[i]->errorString(),
                                DataFileHeader::closingNote(fileName));
            return false;
        }
    }
    return true;
}

bool File::loadNonQelt()
{
    return NonQeltTextReader::load(this);
}

QVector<QStringList> File::nonQeltLoadPreview()
{
    return NonQeltTextReader::preview(this);
}
