/*
 * Keeps one plot tab per graph in step with the Visualise model and turns what the user does on a
 * plot into changes of that model. Slots find their graph by the text of the current tab or by a
 * given name; the plots and names sit in two lists that run parallel to the tabs, so adding or
 * removing a graph must touch all three. An edit such as a dropped or removed curve changes the
 * model first, then redraws through VisualizeGraphDrawing, then asks for a save. Data changes take
 * another path: updateVisualizeRequired() queues keys, and updateVisualize() reloads the curves
 * that match them.
 */
#include "VisualizePage.h"

#include "CurvePalette.h"
#include "Files.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotCurve.h"
#include "PlotDateTimeScale.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "Preferences.h"
#include "Visualize.h"
#include "VisualizeDataFilterDialog.h"
#include "VisualizeGraphDrawing.h"
#include "VisualizeGraphPropertiesDialog.h"

#include <QTabWidget>
#include <qwt_text.h>

VisualizePage::VisualizePage(QWidget* dialogParent, Visualize* visualize, QTabWidget* tabWidget,
                             QWidget* emptyWidget)
    : QObject(dialogParent), dialogParent(dialogParent), visualize(visualize),
      m_visualizeTabWidget(tabWidget), m_visualizeEmptyWidget(emptyWidget)
{
    // The baseline for updateVisualizeRequired(), which compares the project's files with this
    // list to find those that came or went.
    visualizeKnownFiles = Files::instance()->fileNames();
    connect(m_visualizeTabWidget, &QTabWidget::currentChanged, this, &VisualizePage::visualizeTabChanged);
}

VisualizePage::~VisualizePage() = default;

// The position in the name list is also the tab index, as both grow and shrink together. An
// unknown name gives -1.
int VisualizePage::tabOf(const QString& name) const
{
    return visualizeGraphNames.indexOf(name);
}

VisualizeGraph* VisualizePage::currentGraph() const
{
    // The tab widget reports -1 while it has no tabs. Otherwise the tab text is the key into the
    // model, so it must stay equal to the graph's name.
    const int index = m_visualizeTabWidget->currentIndex();
    return index < 0 ? nullptr : visualize->graph(m_visualizeTabWidget->tabText(index));
}

PlotWidget* VisualizePage::plotWidget(const QString& name) const
{
    // For an unknown name tabOf() gives -1, and QList::value() answers an index out of range with
    // a null pointer, where at() would fail.
    return visualizePlotWidgets.value(tabOf(name));
}

PlotWidget* VisualizePage::currentPlotWidget() const
{
    const VisualizeGraph* graph = currentGraph();
    return graph ? plotWidget(graph->name) : nullptr;
}

void VisualizePage::showHintOrTabs()
{
    const bool none = visualize->graphs.size() == 0;
    m_visualizeEmptyWidget->setVisible(none);
    m_visualizeTabWidget->setVisible(!none);
}

void VisualizePage::visualizeGraphAdded(QString name)
{
    showHintOrTabs();
    auto* plotWidget = new PlotWidget;
    plotWidget->setAcceptDrops(true);
    // The time axis starts with a null origin. visualizeDataFilterRegionMarked() tests for that to
    // tell that no series has set the axis yet.
    plotWidget->setAxisDateTime(QwtPlot::xBottom, QDateTime(), 0, TimeLineClock());
    plotWidget->curveContextMenuEnabled = true;
    plotWidget->enableValueInspector(true);
    plotWidget->layout()->setContentsMargins(6, 6, 6, 6);
    connect(plotWidget, &PlotWidget::pathDropped, this, &VisualizePage::visualizeCurveAdded);
    connect(plotWidget, &PlotWidget::propertiesTriggered, this,
            &VisualizePage::visualizeGraphPropertiesTriggered);
    connect(plotWidget->plot, &Plot::curveTriggered, this, &VisualizePage::visualizeCurveTriggered);
    connect(plotWidget, qOverload<PlotCurve*>(&PlotWidget::curvePropertiesTriggered), this,
            &VisualizePage::visualizeCurvePropertiesTriggered);
    connect(plotWidget, qOverload<PlotCurve*>(&PlotWidget::curveRemoveTriggered), this,
            &VisualizePage::visualizeCurveRemoveTriggered);
    // The slot takes no polygon: it reads the marked span from the selector's area, which is in
    // axis values and not in pixels.
    connect(plotWidget->plot->selector, qOverload<const QPolygon&>(&QwtPicker::selected), this,
            &VisualizePage::visualizeDataFilterRegionMarked);
    // The lists come first: the tab widget reports the new current tab from inside addTab.
    visualizePlotWidgets << plotWidget;
    visualizeGraphNames << name;
    m_visualizeTabWidget->setCurrentIndex(m_visualizeTabWidget->addTab(plotWidget, name));

    QwtText title;
    title.setFont(QFont("Arial", 14));
    plotWidget->plot->setTitle(title);
    QwtText axisTitle;
    axisTitle.setFont(QFont("Arial", 12));
    for (QwtPlot::Axis axis : {QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight})
        plotWidget->plot->setAxisTitle(axis, axisTitle);
}

void VisualizePage::visualizeGraphRemoved(QString name)
{
    showHintOrTabs();
    const int index = tabOf(name);
    if (index < 0)
        return;
    PlotWidget* plotWidget = visualizePlotWidgets.at(index);
    // A shaded span on this plot goes with it; one on another graph stays.
    if (visualizeDataFilterArea && visualizeDataFilterArea->plot() == plotWidget->plot)
        visualizeDataFilterArea = nullptr;
    m_visualizeTabWidget->removeTab(index);
    // QTabWidget::removeTab() only takes the page out and does not delete it, so the plot is
    // deleted here.
    delete plotWidget;
    visualizePlotWidgets.removeAt(index);
    visualizeGraphNames.removeAt(index);
}

void VisualizePage::visualizeGraphRenamed(QString oldName, QString newName)
{
    const int index = tabOf(oldName);
    if (index < 0)
        return;
    // currentGraph() reads the tab text and tabOf() reads the list, so both must take the new name
    // or the graph can no longer be found by one of them.
    m_visualizeTabWidget->setTabText(index, newName);
    visualizeGraphNames[index] = newName;
}

void VisualizePage::visualizeGraphSelected(QString name)
{
    // An unknown name leaves the tabs alone. A real change of tab runs visualizeTabChanged(),
    // which records the index in the model and emits visualizeTabSelected().
    const int index = tabOf(name);
    if (index >= 0)
        m_visualizeTabWidget->setCurrentWidget(visualizePlotWidgets.at(index));
}

void VisualizePage::visualizeClear()
{
    // Every plot goes, and the shaded span with the plot it is drawn on.
    visualizeDataFilterArea = nullptr;
    // From the last tab to the first, so the tabs still there keep their indexes and match the
    // name list while visualizeTabChanged() runs in between. With three tabs the order is 2, 1, 0;
    // after the last one the index is -1, which that slot ignores.
    for (int i = m_visualizeTabWidget->count() - 1; i >= 0; --i) {
        QWidget* widget = m_visualizeTabWidget->widget(i);
        m_visualizeTabWidget->removeTab(i);
        delete widget;
    }
    visualizePlotWidgets.clear();
    visualizeGraphNames.clear();
}

void VisualizePage::updateVisualizeGui()
{
    // Each new tab becomes current on the way; the graph made current last
    // by the user is the model's, which the caller shows next.
    const int current = visualize->currentGraphIndex;
    visualizeClear();
    for (int i = 0; i < visualize->graphs.size(); ++i) {
        const QString name = visualize->graph(i)->name;
        visualizeGraphAdded(name);
        visualizeGraphUpdate(name);
    }
    // Clearing and adding tabs both run visualizeTabChanged(), which overwrites this index. With
    // three graphs and graph 1 current, the loop leaves it at 2 and this line puts back 1; the tab
    // widget itself still shows the last tab.
    visualize->currentGraphIndex = current;
    // The graphs were drawn just now from these files, so only a file that comes or goes from here
    // on counts as a change.
    visualizeKnownFiles = Files::instance()->fileNames();
    showHintOrTabs();
}

void VisualizePage::visualizeGraphUpdate(QString name)
{
    VisualizeGraph* graph = visualize->graph(name);
    PlotWidget* plotWidget = this->plotWidget(name);
    if (graph && plotWidget)
        VisualizeGraphDrawing::draw(graph, plotWidget);
}

void VisualizePage::visualizeGraphClear(QString name)
{
    // Only the plot items go; the curves stay in the model. Nothing is drawn here, so callers
    // follow up with visualizeGraphUpdate(), which makes new items.
    VisualizeGraph* graph = visualize->graph(name);
    if (!graph)
        return;
    QList<PlotCurve*> items;
    for (VisualizeGraphCurve& curve : graph->curves)
        if (curve.plotCurve) {
            items << curve.plotCurve;
            // The curve lets go of its item before the item is deleted, so the next draw finds
            // null and makes a new one instead of using a dead pointer.
            curve.plotCurve = nullptr;
        }
    for (PlotCurve* item : qAsConst(items)) {
        item->detach();
        delete item;
    }
}

void VisualizePage::visualizeCurveAdded(QStringList path)
{
    VisualizeGraph* graph = currentGraph();
    if (!graph)
        return;
    VisualizeGraphCurve* curve = graph->addCurve(path);
    // The colour follows the curve's position after it was added: the third curve of a graph asks
    // the palette for colour 2.
    curve->lineColor = CurvePalette::lineColor(graph->curves.size() - 1);
    visualizeGraphUpdate(graph->name);
    emit saveRequired();
}

void VisualizePage::visualizeCurveTriggered(PlotCurve* curve, bool visible)
{
    VisualizeGraph* graph = currentGraph();
    if (!graph || tabOf(graph->name) < 0)
        return;
    // Drawing shows each curve as it was: only a real change is a change to the project.
    bool changed = false;
    for (VisualizeGraphCurve& c : graph->curves)
        if (c.plotCurve == curve && c.visible != visible) {
            c.visible = visible;
            changed = true;
        }
    if (changed)
        emit saveRequired();
}

void VisualizePage::visualizeCurveRemoveTriggered(PlotCurve* curve)
{
    VisualizeGraph* graph = currentGraph();
    if (!graph || tabOf(graph->name) < 0)
        return;
    VisualizeGraphCurve* target = nullptr;
    for (VisualizeGraphCurve& c : graph->curves)
        if (c.plotCurve == curve)
            target = &c;
    if (!target)
        return;
    // Curves merged into the removed one go with it. If curve 3 is removed while 5 and 7 are
    // merged with it, the list is 3, 5, 7. Ids are gathered first because removing a curve may
    // invalidate pointers to the others, so each is looked up again below.
    QList<int> ids{target->id};
    for (const VisualizeGraphCurve& c : graph->curves)
        if (c.mergedWith && c.mergedWithId == target->id && &c != target)
            ids << c.id;
    for (int id : qAsConst(ids)) {
        VisualizeGraphCurve* c = graph->curveWithId(id);
        if (!c)
            continue;
        // The plot item must go before the curve, as the curve holds the pointer by which it is
        // found.
        if (PlotCurve* item = c->plotCurve) {
            item->detach();
            delete item;
            c->plotCurve = nullptr;
        }
        graph->removeCurve(c);
    }
    // The curves left may be on another clock than the removed one.
    visualizeGraphUpdate(graph->name);
    emit saveRequired();
    emit visualizeDataFiltersNeedUpdate();
}

void VisualizePage::visualizeGraphPropertiesTriggered()
{
    editProperties(nullptr);
}

void VisualizePage::visualizeCurvePropertiesTriggered(PlotCurve* curve)
{
    editProperties(curve);
}

void VisualizePage::editProperties(PlotCurve* item)
{
    VisualizeGraph* graph = currentGraph();
    if (!graph)
        return;
    VisualizeGraphCurve* curve = nullptr;
    for (VisualizeGraphCurve& c : graph->curves)
        if (item && c.plotCurve == item) {
            curve = &c;
            break;
        }
    const QString name = graph->name;
    VisualizeGraphPropertiesDialog dialog(dialogParent, graph, curve);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The Curves tab acted on the graph while the dialog was open, whether it
    // was accepted or not: the plot follows the graph in both cases.
    if (!accepted && !dialog.curvesChanged)
        return;
    // These items belong to curves the dialog took out of the graph. No curve leads to them any
    // more, so visualizeGraphClear() would not find them.
    for (PlotCurve* removed : qAsConst(dialog.removedPlotCurves)) {
        removed->detach();
        delete removed;
    }
    // Drawing makes an item only where a curve has none. After a merge or a new order the old
    // items are dropped first, so that they are all made again to fit the changed list.
    if (dialog.mergeChanged || dialog.orderChanged)
        visualizeGraphClear(name);
    visualizeGraphUpdate(name);
    emit visualizeDataFiltersNeedUpdate();
    emit saveRequired();
}

void VisualizePage::visualizeDataFilterRegionMarked()
{
    VisualizeGraph* graph = currentGraph();
    PlotWidget* plotWidget = currentPlotWidget();
    if (!graph || !plotWidget)
        return;
    PlotSelector* selector = plotWidget->plot->selector;
    const double lower = selector->area->xMinimum;
    const double upper = selector->area->xMaximum;
    const QDateTime origin = plotWidget->plot->tracker->dateTimeOrigin;
    const double offset = plotWidget->plot->tracker->offset;
    if (origin.isNull()) {
        // Nothing drawn yet: the span names no time.
        selector->removeSelection();
        return;
    }
    // The dialog edits this local filter. The graph gets a filter of its own only after
    // acceptance; a cancelled dialog just takes the marked span off the plot.
    VisualizeDataFilter filter;
    // To the second, as the dialog shows the span and the project keeps it.
    const QPair<QDateTime, QDateTime> span = PlotDateTimeScale::markedSpan(origin, offset, lower, upper);
    filter.beginDateTime = span.first;
    filter.endDateTime = span.second;
    VisualizeDataFilterDialog dialog(dialogParent, graph, &filter);
    if (dialog.exec() != QDialog::Accepted) {
        selector->removeSelection();
        return;
    }
    *graph->addDataFilter() = filter;
    selector->removeSelection();
    visualizeDataFiltersChanged();
    emit visualizeDataFiltersNeedUpdate();
    emit saveRequired();
}

void VisualizePage::visualizeDataFiltersChanged()
{
    // Only the graph of the current tab is rebuilt, with new plot items.
    const int index = m_visualizeTabWidget->currentIndex();
    if (index < 0)
        return;
    const QString name = m_visualizeTabWidget->tabText(index);
    visualizeGraphClear(name);
    visualizeGraphUpdate(name);
}

void VisualizePage::visualizeDataFilterClicked(int index)
{
    if (visualizeDataFilterArea) {
        // The plot is asked for before detach(), since a detached item no longer knows its plot.
        // The old span may lie on another graph's plot than the current one, and that plot needs
        // its own replot to lose the shading.
        QwtPlot* plot = visualizeDataFilterArea->plot();
        visualizeDataFilterArea->detach();
        delete visualizeDataFilterArea;
        visualizeDataFilterArea = nullptr;
        if (plot)
            plot->replot();
    }
    // An index of -1 means no filter is highlighted: the old shading is gone and nothing replaces
    // it.
    if (index == -1)
        return;
    VisualizeGraph* graph = currentGraph();
    PlotWidget* plotWidget = currentPlotWidget();
    if (!graph || !plotWidget)
        return;
    const VisualizeDataFilter* filter = graph->dataFilter(index);
    if (!filter)
        return;
    const QDateTime origin = plotWidget->plot->tracker->dateTimeOrigin;
    const double offset = plotWidget->plot->tracker->offset;
    auto* area = new PlotArea;
    // The filter keeps date-times, while the plot works in axis values. Both ends are converted
    // with the origin and offset the plot uses now.
    area->setXInterval(VisualizeGraphDrawing::x(origin, offset, filter->beginDateTime),
                       VisualizeGraphDrawing::x(origin, offset, filter->endDateTime));
    area->attach(plotWidget->plot);
    plotWidget->plot->replot();
    // Kept so that the next call can remove it; this way at most one span is shaded over all
    // graphs.
    visualizeDataFilterArea = area;
}

void VisualizePage::visualizeTabChanged(int index)
{
    // The index is -1 once the last tab has gone. The check against the name list protects the
    // at() below.
    if (index < 0 || index >= m_visualizeTabWidget->count() || index >= visualizeGraphNames.size())
        return;
    visualize->currentGraphIndex = index;
    {
        // When the slot is called directly with another tab's index, setCurrentIndex() would emit
        // currentChanged and enter this slot a second time. When the tab widget itself reported
        // the change, the call does nothing.
        const QSignalBlocker blocker(m_visualizeTabWidget);
        m_visualizeTabWidget->setCurrentIndex(index);
    }
    // Browsing the graphs changes no data: no save is asked for.
    emit visualizeTabSelected(visualizeGraphNames.at(index));
}

void VisualizePage::updateVisualizeRequired()
{
    QStringList key;
    // A path of one element gives that element as key, and a longer one is cut to its first two: a
    // path of four elements still reloads everything under its first two. An empty selection adds
    // no key.
    if (filesSelectionPath.size() == 1)
        key = filesSelectionPath.mid(0, 1);
    else if (filesSelectionPath.size() > 1)
        key = filesSelectionPath.mid(0, 2);
    if (!key.isEmpty() && !visualizeChangedPaths.contains(key))
        visualizeChangedPaths << key;
    // A removed file's curves go blank and an added file's curves fill in;
    // no graph keeps drawing data of a file that has left the project.
    const QStringList files = Files::instance()->fileNames();
    // A file in just one of the two lists came or went. With a and b known and b and c present
    // now, a and c are queued and b is not. Such a key has one element, so it covers all curves of
    // the file, even when a longer key for it is already waiting.
    for (const QString& path : visualizeKnownFiles + files)
        if (visualizeKnownFiles.contains(path) != files.contains(path) &&
            !visualizeChangedPaths.contains(QStringList{path}))
            visualizeChangedPaths << QStringList{path};
    visualizeKnownFiles = files;
    // isShown may be unset, and calling an empty std::function throws, so it is tested first.
    // While the page is hidden the keys stay queued.
    if (isShown && isShown())
        updateVisualize();
}

void VisualizePage::updateVisualize()
{
    showHintOrTabs();
    for (const QStringList& key : qAsConst(visualizeChangedPaths))
        for (int g = 0; g < visualize->graphs.size(); ++g) {
            VisualizeGraph* graph = visualize->graph(g);
            VisualizeGraphDrawing::reload(graph, plotWidget(graph->name), key);
        }
    // Emptied only after every key has been tried on every graph, as several graphs may draw
    // curves of the same file.
    visualizeChangedPaths.clear();
}

void VisualizePage::applyGraphPreferences()
{
    const Preferences* preferences = Preferences::instance();
    // Font sizes set for a single graph are overwritten by the preferences.
    for (int g = 0; g < visualize->graphs.size(); ++g) {
        VisualizeGraph* graph = visualize->graph(g);
        graph->titleFontSize = preferences->graphTitleFontSize;
        graph->xAxisTitleFontSize = preferences->xAxisTitleFontSize;
        graph->xAxisLabelsFontSize = preferences->xAxisLabelsFontSize;
        graph->firstYAxisTitleFontSize = preferences->firstYAxisTitleFontSize;
        graph->firstYAxisLabelsFontSize = preferences->firstYAxisLabelsFontSize;
        graph->secondYAxisTitleFontSize = preferences->secondYAxisTitleFontSize;
        graph->secondYAxisLabelsFontSize = preferences->secondYAxisLabelsFontSize;
        visualizeGraphUpdate(graph->name);
    }
}

void VisualizePage::redrawAll()
{
    // A full draw, because it fetches the series again; a mere replot would show the values
    // already loaded.
    for (int g = 0; g < visualize->graphs.size(); ++g)
        visualizeGraphUpdate(visualize->graph(g)->name);
}
