#pragma once

#include "PlotProperties.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

class PlotCurve;
class PlotWidget;

// The graph inside the floating "Quick View" dock: the one series selected
// in the Files window, drawn in red on a date-time axis, so that any series of
// any data file can be looked at without building a Visualise graph. Its
// graph properties belong to the quick view alone and last as long as the
// program runs. A request marks the view; drawing happens only when it is
// marked, also while the dock is hidden, and a selection that names no
// series leaves an empty plot and the mark set, so the next request tries
// again.
class QuickView : public QWidget
{
    Q_OBJECT

public:
    explicit QuickView(QWidget* parent = nullptr);
    ~QuickView() override;

    // Draws the series of `path` (a selection path, root first) when marked.
    void redraw(const QStringList& path);
    // Detaches the curve and shows both axes from 0 to 10.
    void clearGraph();
    // The properties dialog over `days`; true when it was accepted (and the
    // view is then marked for drawing).
    bool editProperties(const QList<QDate>& days);

    // Whether the selection path names one series: three items or more, or a
    // column of another logger's text file (its file name and the column).
    static bool namesSeries(const QStringList& path);

    PlotWidget* plotWidget = nullptr;
    PlotCurve* curve = nullptr;
    PlotProperties plotProperties;
    bool updateRequired = false;

signals:
    void propertiesTriggered();

private:
    void applyStyle();
};
