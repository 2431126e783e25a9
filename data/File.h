#pragma once

#include "FileNonQeltSettings.h"
#include "TimeLineClock.h"
#include "Xml.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVector>

class DataContainer;
class Sensor;
class Settings;

// How a data file is read.
namespace DataFileKind
{
enum Value { Instrument = 0, NonQelt = 1 };
}

// One data file of the project: its path, how it is read, the sensors found
// in it and the objects that hold their data. A file of the maker's
// instruments owns one Settings and one DataContainer per sap-flow sensor and
// one Sensor per group of other channels; another logger's text file holds its
// import settings and its columns itself. Stored in the project as "File".
//
// The four sap-flow lists always have the same length, and so do the two
// channel-group lists, whatever a load met on its way: saving, calculating
// and reloading walk them by index.
class File : public Xml
{
public:
    explicit File(const QString& path);
    ~File() override;

    void setProjectFileName(const QString& name);

    // Reads an instrument data file into its sensors. False after a message.
    bool load();
    // Reads another logger's text file with nonQeltSettings. False (after a
    // message) when the file cannot be opened or no row of it is read: a
    // file the user adds is then not kept, one of a project being opened is.
    bool loadNonQelt();
    // The first lines of another logger's file split with the current
    // settings, titles first, for the import dialog.
    QVector<QStringList> nonQeltLoadPreview();

    DataContainer* sensorData(const QString& name) const;
    Settings* sensorSettings(const QString& name) const;
    Sensor* nonSapFlowSensor(const QString& name) const;

    QDateTime beginDateTime() const;
    QDateTime endDateTime() const;

    // Runs the calculation chain of every sap-flow sensor.
    void calculate();

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    QString fileName;
    int fileKind = DataFileKind::Instrument;
    QStringList sensorNames;
    QList<int> sensorKinds;
    QList<Settings*> sensorSettingsList;
    QList<DataContainer*> sensorDataList;
    QStringList nonSapFlowSensorNames;
    QList<Sensor*> nonSapFlowSensors;
    FileNonQeltSettings nonQeltSettings;
    QVector<QDateTime> dateTimes;
    QVector<double> secondsTimeLine;
    // The clock another logger's rows were read on (StampedRecordClock).
    TimeLineClock clock;
    QStringList columnTitles;
    QVector<QVector<double>> columns;
    QStringList previewLines;
    // The path the file was missing at when the user located it during the
    // last load; empty when it was found where it was named.
    QString locatedFrom;

private:
    void deleteSensors();
    bool locateMissingFile();
    bool createSensors(const QList<int>& nonSapFlowTypes);
    int sensorIndexForStoredName(const QString& name) const;
    static void keepSizesOfTheData(Settings* settings, const DataContainer* data);
};
