#include "Files.h"

#include "DataFilePath.h"
#include "File.h"
#include "FolderPlaceholders.h"
#include "SeriesByPath.h"
#include "SeriesLookup.h"
#include "SeriesPath.h"
#include "Settings.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace
{
bool lookup(const QStringList& path, QVector<QDateTime>* dateTimes, QVector<double>* values,
            QVector<double>* seconds, TimeLineClock* clock)
{
    return Files::instance()->getDataForPath(path, dateTimes, values, seconds, nullptr, clock);
}

// The text between `marker` and the next double quote; empty when absent.
QString quotedAfter(const QString& text, const QString& marker)
{
    const int start = text.indexOf(marker);
    if (start < 0)
        return QString();
    const int from = start + marker.size();
    const int end = text.indexOf(QLatin1Char('"'), from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

// A value taken as text from the extracted sub-tree still holds the entities
// that the XML writer put in ("&amp;" for "&"); decoded as a reader would.
QString decodedAttributeText(const QString& raw)
{
    QXmlStreamReader reader("<a v=\"" + raw + "\"/>");
    reader.readNextStartElement();
    return reader.hasError() ? raw : reader.attributes().value("v").toString();
}

} // namespace

// Made before main() runs, so the document model can reach the lookup from the start.
Files Files::s_instance;

Files* Files::instance()
{
    return &s_instance;
}

Files::Files()
{
    setSeriesLookup(&lookup);
}

Files::~Files()
{
    qDeleteAll(files);
    qDeleteAll(m_dropped);
}

void Files::init()
{
    m_dropped.append(files);
    files.clear();
    locatedFiles.clear();
}

void Files::releaseDropped()
{
    qDeleteAll(m_dropped);
    m_dropped.clear();
}

File* Files::add(const QString& path)
{
    if (File* existing = file(path))
        return existing;
    File* created = new File(path);
    files.append(created);
    return created;
}

bool Files::exists(const QString& path) const
{
    return index(path) >= 0;
}

File* Files::file(const QString& path) const
{
    const int i = index(path);
    return i >= 0 ? files[i] : nullptr;
}

File* Files::file(int index) const
{
    return index >= 0 && index < files.size() ? files[index] : nullptr;
}

void Files::remove(const QString& path)
{
    const int i = index(path);
    if (i >= 0)
        delete files.takeAt(i);
}

File* Files::take(const QString& path)
{
    const int i = index(path);
    return i >= 0 ? files.takeAt(i) : nullptr;
}

void Files::fileMoved(const QString& oldPath, const QString& newPath)
{
    const auto rename = [&](QStringList* path) {
        if (!path->isEmpty() && path->first() == oldPath)
            path->first() = newPath;
    };
    for (File* f : qAsConst(files))
        for (Settings* settings : qAsConst(f->sensorSettingsList)) {
            if (!settings)
                continue;
            if (settings->dataFileName == oldPath)
                settings->dataFileName = newPath;
            rename(&settings->stemDiameterFromFilePath);
        }
    rename(&selectedItemPath);
}

void Files::moveUp(int index)
{
    if (index > 0 && index < files.size())
        files.swapItemsAt(index, index - 1);
}

void Files::moveDown(int index)
{
    if (index >= 0 && index < files.size() - 1)
        files.swapItemsAt(index, index + 1);
}

int Files::index(const QString& path) const
{
    for (int i = 0; i < files.size(); ++i)
        if (files[i]->fileName == path)
            return i;
    return -1;
}

QStringList Files::fileNames() const
{
    QStringList names;
    for (const File* f : files)
        names.append(f->fileName);
    return names;
}

void Files::setProjectFileName(const QString& name)
{
    for (File* f : qAsConst(files))
        f->setProjectFileName(name);
}

QString Files::stream()
{
    QString text = "<Files SelectedItemPath=\"" + SeriesPath::storedFromSelection(selectedItemPath) + "\">\n";
    for (File* f : qAsConst(files))
        text += f->streamIndented("  ");
    return text + "</Files>\n";
}

bool Files::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("Files")) {
        if (attributes.hasAttribute("SelectedItemPath"))
            selectedItemPath =
                SeriesPath::selectionFromStored(attributes.value("SelectedItemPath").toString());
        return true;
    }
    if (name == QLatin1String("File")) {
        if (!attributes.hasAttribute("FileName"))
            return true;
        const QString path = FolderPlaceholders::fromStored(attributes.value("FileName").toString());
        File* f = add(path);
        f->load();
        noteLocated(f, path);
        if (!f->parse(extract(name)))
            return false;
        if (DataFilePath::hasSuffix(path, DataFilePath::Suffix::Txt)) {
            f->fileKind = DataFileKind::NonQelt;
            f->loadNonQelt();
        }
        return true;
    }
    // Settings reach this list only in older projects: a file's own are
    // read by its File.
    if (name == QLatin1String("Settings"))
        return parseLegacySettings();
    return true;
}

// Older projects hold one sensor's settings at the top of the document.
bool Files::parseLegacySettings()
{
    QIODevice* sub = extract(QStringLiteral("Settings"));
    if (!sub)
        return false;
    const QString text = QString::fromUtf8(sub->readAll());
    const QString path =
        FolderPlaceholders::fromStored(decodedAttributeText(quotedAfter(text, "<Data DataFileName=\"")));
    const QString sensor = quotedAfter(text, "<Sensor SensorName=\"");
    QByteArray wrapped = ("<FileSensor Name=\"" + sensor + "\">" + text + "</FileSensor>").toUtf8();
    QBuffer buffer(&wrapped);
    buffer.open(QIODevice::ReadOnly);
    File* f = add(path);
    f->load();
    noteLocated(f, path);
    if (!f->parse(&buffer))
        return false;
    // This layout has no end of a Files element: calculate here.
    followLocatedFiles();
    calculateAll();
    return true;
}

bool Files::parseEndElement(QString name, QXmlStreamAttributes)
{
    if (name == QLatin1String("Files")) {
        followLocatedFiles();
        calculateAll();
    }
    return true;
}

void Files::noteLocated(File* f, const QString& storedPath)
{
    if (f->locatedFrom.isEmpty())
        return;
    locatedFiles.append({storedPath, f->fileName});
    // The selection may name the file by the path stored or by that path
    // made absolute beside the project.
    if (f->locatedFrom != storedPath)
        locatedFiles.append({f->locatedFrom, f->fileName});
}

void Files::followLocatedFiles()
{
    // Once every file is read: a stem-diameter source may name a file listed later.
    for (const auto& located : qAsConst(locatedFiles))
        fileMoved(located.first, located.second);
}

void Files::calculateAll()
{
    for (File* f : qAsConst(files)) {
        if (f->fileKind != DataFileKind::Instrument)
            continue;
        for (const QString& sensor : qAsConst(f->sensorNames)) {
            Settings* settings = f->sensorSettings(sensor);
            if (settings && settings->dimensionsType == DimensionsType::FromFile)
                settings->loadStemDiametersFromFile();
        }
        f->calculate();
    }
}

bool Files::getDataForPath(const QStringList& path, QVector<QDateTime>* dateTimes, QVector<double>* values,
                           QVector<double>* seconds, bool* perMeasurement, TimeLineClock* clock) const
{
    if (perMeasurement)
        *perMeasurement = true;
    if (clock)
        *clock = TimeLineClock();
    // Assigned rather than cleared: clearing a vector shared with a
    // container would copy the whole series first.
    *dateTimes = QVector<QDateTime>();
    *values = QVector<double>();
    *seconds = QVector<double>();
    if (path.isEmpty())
        return false;
    const File* f = file(path.first());
    return f && SeriesByPath::get(f, path, dateTimes, values, seconds, perMeasurement, clock);
}
