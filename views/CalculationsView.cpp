/*
 * Draws a fixed table of heat-balance series as curves against the sample times in one plot. The
 * table's row order ties the parts together: it sets each curve's title, colour and place in the
 * stored visibility list. draw() builds the plot anew from the container and the settings, while
 * requireRedraw() undoes the zoom and marks the page stale. The two slots carry the user's choices
 * the other way, from the properties dialog and the legend into the settings, and then ask for a
 * save.
 */
#include "CalculationsView.h"

#include "CurvePalette.h"
#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"
#include "PlotCurve.h"
#include "PlotPropertiesDialog.h"
#include "PlotWidget.h"
#include "Settings.h"
#include "TimeLineGaps.h"

#include <QVBoxLayout>
#include <qwt_plot_grid.h>

namespace
{
// One curve: its legend title, the container getter that supplies its values, and whether it shows
// while no fitting visibility list is stored.
struct Term {
    const char* title;
    QVector<double> (DataContainer::*series)() const;
    bool shown;
};

// Stored visibility lists are matched to these rows by position alone. Swapping two rows would
// hand one curve's stored choice to the other, and adding a row makes draw() ignore lists of the
// old length.
const Term Terms[] = {
    {"Pin (W)", &DataContainer::pin, true},        {"Qv (W)", &DataContainer::qv, true},
    {"Ksh (W.mV^-1)", &DataContainer::ksh, false}, {"Ksh in use (W.mV^-1)", &DataContainer::kshInUse, false},
    {"Qr (W)", &DataContainer::qr, true},          {"Qf (W)", &DataContainer::qf, true},
    {"dT (K)", &DataContainer::dT, false},         {"Errors", &DataContainer::errorCodes, false},
};
constexpr int TermCount = int(sizeof(Terms) / sizeof(Terms[0]));
} // namespace

CalculationsView::CalculationsView(QWidget* parent) : ModuleView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    calculationsPlotWidget = new PlotWidget(this);
    calculationsPlotWidget->enableSelect(false);
    calculationsPlotWidget->enableValueInspector(true);
    // There are no samples yet, so the axis starts from a null date; draw() gives it the real
    // start and clock.
    calculationsPlotWidget->setAxisDateTime(QwtPlot::xBottom, QDateTime(), 0.0, TimeLineClock());
    layout->addWidget(calculationsPlotWidget);
    connect(calculationsPlotWidget, &PlotWidget::propertiesTriggered, this,
            &CalculationsView::calculationsPlotPropertiesTriggered);
    connect(calculationsPlotWidget->plot, &Plot::curveTriggered, this,
            &CalculationsView::calculationsPlotCurveTriggered);
}

CalculationsView::~CalculationsView() = default;

QStringList CalculationsView::curveTitles()
{
    QStringList titles;
    for (const Term& term : Terms)
        titles << term.title;
    return titles;
}

QList<bool> CalculationsView::defaultVisibility()
{
    QList<bool> shown;
    for (const Term& term : Terms)
        shown << term.shown;
    return shown;
}

void CalculationsView::requireRedraw()
{
    Plot* plot = calculationsPlotWidget->plot;
    ModuleGraph::zoomOut(plot);
    plot->setAxisAutoScale(QwtPlot::xBottom, true);
    plot->setAxisAutoScale(QwtPlot::yLeft, true);
    dirty = true;
}

void CalculationsView::clear()
{
    dirty = false;
    // The list holds plain pointers into the plot, so the two are emptied together.
    curves.clear();
    calculationsPlotWidget->plot->clear();
}

void CalculationsView::draw()
{
    // While this is set, calculationsPlotCurveTriggered() returns at once, so the showCurve()
    // calls below cannot overwrite the stored choice from a half-filled curve list.
    drawing = true;
    Plot* plot = calculationsPlotWidget->plot;
    curves.clear();
    plot->clear();
    // Attaching curves one by one would otherwise replot for each; a single replot follows at the
    // end.
    plot->setAutoReplot(false);

    const PlotProperties& properties = settings->calculationsPlotProperties;
    ModuleGraph::setTitle(plot, tr("Dynagage calculations"), properties.titleFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::xBottom, properties.xAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yLeft, properties.yAxisLabelsFontSize);
    ModuleGraph::setAxisFontSize(plot, QwtPlot::yRight, properties.yAxisLabelsFontSize);
    const QVector<QDateTime> times = container->dateTimes();
    const QVector<double> x = container->secondsTimeLine();
    plot->grid->enableX(properties.enableGrid);
    plot->grid->enableY(properties.enableGrid);
    ModuleGraph::attachZeroLine(plot);

    if (!times.isEmpty() && !x.isEmpty()) {
        // Curves are plotted in seconds; pairing the first date with the first second lines the
        // date scale up with them.
        ModuleGraph::setDateTimeAxis(plot, times.first(), container->clock(), x.first(),
                                     properties.xAxisShowDOY);
        const QList<bool> stored = properties.curveVisibility;
        const TimeLineGaps line(x);
        for (int i = 0; i < TermCount; ++i) {
            // A term the heat-balance stage has not computed for these
            // samples keeps its legend entry and draws nothing.
            PlotCurve* curve =
                ModuleGraph::makeCurve(Terms[i].title, CurvePalette::lineColor(i), properties.lineStyle, line,
                                       (container->*Terms[i].series)(), i + 10);
            curve->attach(plot);
            // A stored list counts only with exactly 8 entries. Otherwise the table decides: Pin,
            // Qv, Qr and Qf show, the other four start hidden.
            plot->showCurve(curve, stored.size() == TermCount ? stored.at(i) : Terms[i].shown);
            curves.append(curve);
        }
        ModuleGraph::thinCurves(plot);
    }
    plot->setAutoReplot(true);
    plot->replot();
    drawing = false;
}

void CalculationsView::calculationsPlotPropertiesTriggered()
{
    if (!settings || !container)
        return;
    PlotPropertiesDialog dialog(this, &settings->calculationsPlotProperties, container->dates, 1.0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only here do the fixed ranges apply: a refresh of the page autoscales again.
    ModuleGraph::applyAxes(calculationsPlotWidget->plot, settings->calculationsPlotProperties,
                           container->dateTimes(), container->clock(), container->secondsTimeLine(), 1.0);
    dirty = true;
    redraw();
    emit saveRequired();
}

void CalculationsView::calculationsPlotCurveTriggered()
{
    if (drawing || !settings)
        return;
    // The whole list is stored, in table order, not just the curve that was toggled.
    settings->calculationsPlotProperties.setCurveVisibility(ModuleGraph::visibility(curves));
    emit saveRequired();
}
