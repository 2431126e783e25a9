#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QWidget>
#include <qwt_plot.h>

class Plot;
class PlotCurve;
class QAction;
class QMenu;
class QToolButton;

// The unit every graph is built from: a Plot with a column of tool buttons
// on its left (properties, value inspector, zoom and select modes, zoom
// back), the same tools in a right-click menu, a "Properties"/"Remove" menu
// on legend entries, and item paths dropped from the Files window.
class PlotWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotWidget(QWidget* parent = nullptr);
    ~PlotWidget() override;

    void enableToolBar(bool flag);
    void enableProperties(bool flag);
    void enableValueInspector(bool flag);
    void enableZoom(bool flag);
    void enableSelect(bool flag);
    void enableCustomOne(bool flag);
    void setContextMenu(QMenu* menu);
    void setToolBarIconSize(QSize size);

    void setAxisLinear(QwtPlot::Axis axis);
    void setAxisLogarithmic(QwtPlot::Axis axis);
    void setAxisDate(QwtPlot::Axis axis, QDate origin, double offset);
    // On `clock`, the clock of the time line drawn.
    void setAxisDateTime(QwtPlot::Axis axis, QDateTime origin, double offset, const TimeLineClock& clock);

    // Adds the entries of the right-click menu, as the enabled tools give them.
    void fillContextMenu(QMenu* menu);

    Plot* plot = nullptr;
    QWidget* toolBar = nullptr;
    QAction* propertiesAction = nullptr;
    QToolButton* propertiesButton = nullptr;
    QAction* valueInspectorAction = nullptr;
    QToolButton* valueInspectorButton = nullptr;
    QAction* zoomAction = nullptr;
    QToolButton* zoomButton = nullptr;
    QAction* zoomOutAction = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QAction* zoomOutFullAction = nullptr;
    QToolButton* zoomOutFullButton = nullptr;
    QAction* selectAction = nullptr;
    QToolButton* selectButton = nullptr;
    QAction* customOneAction = nullptr;
    QToolButton* customOneButton = nullptr;
    QAction* curvePropertiesAction = nullptr;
    QAction* curveRemoveAction = nullptr;

    bool contextMenuEnabled = true;
    bool curveContextMenuEnabled = false;

signals:
    void propertiesTriggered();
    void pathDropped(QStringList path);
    void curvePropertiesTriggered(PlotCurve* curve);
    void curveRemoveTriggered(PlotCurve* curve);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void zoomTriggered(bool flag);
    void selectTriggered(bool flag);
    void zoomOutTriggered(bool flag);
    void zoomOutFullTriggered(bool flag);
    void contextMenuRequested(QPoint pos);
    void curveContextMenuRequested(QPoint pos, PlotCurve* curve);
    void curvePropertiesTriggered();
    void curveRemoveTriggered();

private:
    QToolButton* addTool(QAction* action, bool shown);
    void applyModes();
    void setAxisPlain(QwtPlot::Axis axis);

    bool toolBarEnabled = true;
    bool propertiesEnabled = true;
    bool valueInspectorEnabled = false;
    bool zoomEnabled = true;
    bool selectEnabled = true;
    bool customOneEnabled = false;
    QMenu* builtContextMenu = nullptr;
    QMenu* contextMenu = nullptr;
    QMenu* curveMenu = nullptr;
    PlotCurve* contextMenuCurve = nullptr;
};
