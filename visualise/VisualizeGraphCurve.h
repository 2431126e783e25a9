#pragma once

#include "Xml.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>

class PlotCurve;

// Marker shapes of a curve, as stored.
namespace CurveSymbolType
{
enum Value { Circle = 0, Square = 1, Triangle = 2, Diamond = 3 };
}

// One curve of a Visualise graph: which series it draws (a selection path
// into the project's data files) and how. Within its graph a curve is known by
// its id: merge links and data filters refer to curves by id, never by their
// place in the list. A curve with `mergedWith` set is drawn as part of the
// curve `mergedWithId`.
class VisualizeGraphCurve : public Xml
{
public:
    // A curve with the default style whose legend text is the path's last item.
    explicit VisualizeGraphCurve(int id = 0, const QStringList& path = QStringList());

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int id;
    // Root first: data file path, sensor, group, [sub-group,] leaf.
    QStringList path;
    QString title;
    bool visible = true;
    bool mergedWith = false;
    int mergedWithId = -1;
    bool line = true;
    int lineWidth = 2;
    QColor lineColor = QColor(0, 0, 255);
    bool lineFilled = false;
    bool symbol = false;
    int symbolType = CurveSymbolType::Circle;
    int symbolSize = 5;
    QColor symbolColor = QColor(0, 0, 255);
    bool onSecondYAxis = false;

    // Not stored. The time span of the curve's own samples as last assembled;
    // null when it has none (merged into another curve, or no data found).
    QDateTime dataBeginDateTime;
    QDateTime dataEndDateTime;
    // Not stored, not owned: the plot item that draws the curve, set by the
    // Visualise page on the curves it draws (never on merged ones).
    PlotCurve* plotCurve = nullptr;

    // The stored form of a selection path: items joined by "@", folders
    // replaced by their placeholders.
    static QString pathToStored(const QStringList& path);
    static QStringList storedToPath(const QString& stored);
};
