#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class PlotArea;
class PlotCurve;
class PlotWidget;
class QTabWidget;
class QWidget;
class Visualize;
class VisualizeGraph;

// The Visualise page of the central widget: one tab per graph of the
// project's Visualise model, each a plot the graph is drawn on, or a hint
// while there is no graph. Curves are added by dropping Files-window items
// on a graph and removed from its legend; a span marked on a graph becomes a
// data filter; the filter the Context window highlights is shaded. After a
// data change only the curves of the changed data file or sensor are
// reloaded, and only once the page is on screen. The central widget owns
// the tab widget and the hint and forwards its Visualise slots here.
class VisualizePage : public QObject
{
    Q_OBJECT

public:
    // `dialogParent` parents the dialogs; the tab widget and hint are the central widget's.
    VisualizePage(QWidget* dialogParent, Visualize* visualize, QTabWidget* tabWidget, QWidget* emptyWidget);
    ~VisualizePage() override;

    // The graph of the current tab and its plot, or null.
    VisualizeGraph* currentGraph() const;
    PlotWidget* currentPlotWidget() const;
    // The plot of the tab of that graph name, or null.
    PlotWidget* plotWidget(const QString& name) const;

    // Whether the page is on screen (the central widget's Visualise button);
    // without it, reloads wait for the next updateVisualize().
    std::function<bool()> isShown;
    // The Files window's current selection path, root first.
    QStringList filesSelectionPath;

    // One entry per tab, in tab order: its plot and its graph's name.
    QList<PlotWidget*> visualizePlotWidgets;
    QStringList visualizeGraphNames;
    // Pending reload keys: [data file] or [data file, sensor], each once.
    QList<QStringList> visualizeChangedPaths;
    // The project's data files when the reload keys were last taken: a file
    // that came or went since has its curves reloaded.
    QStringList visualizeKnownFiles;
    // The shaded span of the highlighted data filter; null when none.
    PlotArea* visualizeDataFilterArea = nullptr;

public slots:
    void updateVisualizeGui();
    void visualizeClear();
    void visualizeGraphAdded(QString name);
    void visualizeGraphRemoved(QString name);
    void visualizeGraphRenamed(QString oldName, QString newName);
    void visualizeGraphSelected(QString name);
    void visualizeGraphUpdate(QString name);
    void visualizeGraphClear(QString name);
    void visualizeGraphPropertiesTriggered();
    void visualizeCurveAdded(QStringList path);
    void visualizeCurveTriggered(PlotCurve* curve, bool visible);
    void visualizeCurvePropertiesTriggered(PlotCurve* curve);
    void visualizeCurveRemoveTriggered(PlotCurve* curve);
    void visualizeDataFilterRegionMarked();
    void visualizeDataFiltersChanged();
    void visualizeDataFilterClicked(int index);
    void visualizeTabChanged(int index);
    void updateVisualizeRequired();
    void updateVisualize();
    // Every graph takes the preferred font sizes and is drawn anew.
    void applyGraphPreferences();
    // Every graph drawn anew (new display units).
    void redrawAll();

signals:
    void visualizeTabSelected(QString name);
    void visualizeDataFiltersNeedUpdate();
    void saveRequired();

private:
    // Hint while the model has no graph, tabs otherwise.
    void showHintOrTabs();
    int tabOf(const QString& name) const;
    // Opens the properties dialog and brings the plot in line with what it changed.
    void editProperties(PlotCurve* curve);

    QWidget* dialogParent;
    Visualize* visualize;
    QTabWidget* m_visualizeTabWidget;
    QWidget* m_visualizeEmptyWidget;
};
