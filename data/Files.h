#pragma once

#include "TimeLineClock.h"

#include "Xml.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVector>

class File;

// The project's data files in the order the Files window shows them, with the
// selection path of the item selected there. Owns every File; stored in the
// project as "Files". One object exists for the whole process; on creation it
// offers its series lookup to the document model (stem diameters).
class Files : public Xml
{
public:
    static Files* instance();

    Files();
    ~Files() override;
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    // Empties the list without deleting its files: the main window's current
    // pair may still point into one of them until the project is cleared. The
    // dropped files are kept and freed by releaseDropped() or at exit.
    void init();
    // Frees the files init() dropped, once nothing points into them any more.
    void releaseDropped();

    File* add(const QString& path);
    bool exists(const QString& path) const;
    File* file(const QString& path) const;
    File* file(int index) const;
    void remove(const QString& path);
    // Takes the file of a path out of the list without freeing it; null when absent.
    File* take(const QString& path);
    // Every stored path that named a data file now names its new place: its
    // sensors' data file, the stem-diameter sources of all sensors and the
    // stored selection.
    void fileMoved(const QString& oldPath, const QString& newPath);
    void moveUp(int index);
    void moveDown(int index);
    int index(const QString& path) const;
    QStringList fileNames() const;
    void setProjectFileName(const QString& name);

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;
    bool parseEndElement(QString name, QXmlStreamAttributes attributes) override;

    // One series of a loaded data file by its selection path (root first,
    // placeholders expanded). The three outputs are emptied first; on true
    // they have equal length. `perMeasurement`, when given, tells whether the
    // series holds one value per measurement of its time line (see
    // SeriesByPath::get); `clock`, when given, gets the clock of its rows.
    bool getDataForPath(const QStringList& path, QVector<QDateTime>* dateTimes, QVector<double>* values,
                        QVector<double>* seconds, bool* perMeasurement = nullptr,
                        TimeLineClock* clock = nullptr) const;

    QStringList selectedItemPath;
    QList<File*> files;
    // Data files the user located while the project was read: stored path,
    // then the path chosen. Emptied by init().
    QList<QPair<QString, QString>> locatedFiles;

private:
    bool parseLegacySettings();
    // Records a file the user located while it was read from the project.
    void noteLocated(File* f, const QString& storedPath);
    // What named a located file's stored path names where the user found it.
    void followLocatedFiles();
    // The stem diameters and calculations that follow reading the files.
    void calculateAll();

    QList<File*> m_dropped;
    static Files s_instance;
};
