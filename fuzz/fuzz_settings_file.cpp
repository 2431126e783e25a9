// The program's settings file (window layout, recent projects, graph font
// sizes, display units) read as the main window reads it at start, then a
// sap-flow sensor's data file opened in that window and each of the sensor's
// module pages painted, so that the window, its plots and the unit
// conversions run on what the settings make of them. The input is the whole
// settings file.
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "FuzzSupport.h"
#include "MainWindow.h"
#include "Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <tuple>

namespace
{
// What the settings file sets of the process-wide preferences.
auto fromSettings(Preferences* preferences)
{
    Preferences& p = *preferences;
    return std::tie(p.graphTitleFontSize, p.xAxisTitleFontSize, p.xAxisLabelsFontSize,
                    p.firstYAxisTitleFontSize, p.firstYAxisLabelsFontSize, p.secondYAxisTitleFontSize,
                    p.secondYAxisLabelsFontSize, p.currentVelocityUnit, p.currentFluxDensityUnit,
                    p.currentFlowRateUnit, p.currentVolumeUnit);
}

// Writes the settings file with a modification time of its own: the settings
// store reads a file again only when its size or time changed.
void writeSettings(const QByteArray& bytes)
{
    static qint64 written = 0;
    QFile file(QSettings().fileName());
    QDir().mkpath(QFileInfo(file).path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++written),
                     QFileDevice::FileModificationTime);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::init();
    static const QString dataFile = [] {
        const QString path = FuzzSupport::writeInput(QByteArray(), "sample1.csv");
        FuzzSupport::placeSampleData(QFileInfo(path).path());
        return path;
    }();
    // The preferences outlive a window; each input starts from the built-in ones.
    static const std::tuple<int, int, int, int, int, int, int, QString, QString, QString, QString> builtIn =
        fromSettings(Preferences::instance());
    fromSettings(Preferences::instance()) = builtIn;
    writeSettings(FuzzSupport::bytes(data, size));

    MainWindow window;
    QMetaObject::invokeMethod(window.findChild<FilesDockWidget*>(), "addFiles",
                              Q_ARG(QStringList, QStringList({dataFile})));
    const File* opened = Files::instance()->file(dataFile);
    if (opened && !opened->sensorNames.isEmpty())
        FuzzSupport::paintSensor(&window, dataFile, opened->sensorNames.first());
    return 0;
}
