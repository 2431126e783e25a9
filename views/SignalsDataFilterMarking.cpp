/*
 * Turns a span marked on the shown signals graph into a data filter, and shades the span of a
 * stored filter on that graph. Both directions convert between dates and axis values with the
 * tracker's offset, which stands for the first sample's time. The shading item is kept in the
 * view, because drawing or clearing the view deletes it too.
 */
#include "SignalsDataFilterMarking.h"

#include "DataContainer.h"
#include "DataFilter.h"
#include "DataFilterChoice.h"
#include "DataFilterDialog.h"
#include "Plot.h"
#include "PlotArea.h"
#include "PlotDateTimeScale.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotWidget.h"
#include "Settings.h"
#include "SignalDataFilters.h"
#include "SignalsView.h"

SignalsDataFilterMarking::SignalsDataFilterMarking(SignalsView* view) : QObject(view), view(view) {}

bool SignalsDataFilterMarking::createFromSelection(QWidget* dialogParent)
{
    Settings* settings = view->currentSettings();
    DataContainer* data = view->currentContainer();
    if (!settings || !data)
        return false;
    Plot* plot = view->shownPlotWidget()->plot;
    const QDateTime origin = plot->tracker->dateTimeOrigin;
    // A graph without samples keeps the time axis of its last drawing.
    const bool samples = settings->sensorKind == SensorKind::HrmRawTemperatures
                             ? !data->rawTemperaturesDateTimes().isEmpty()
                             : !data->dateTimes().isEmpty();
    // A null origin means no time axis has been set up yet, so the marked values could not be
    // turned into dates.
    if (origin.isNull() || !samples)
        return false;
    const double offset = plot->tracker->offset;
    const PlotArea* area = plot->selector->area;
    // The span the dialog shows, to the second, is the one the filter uses and the project keeps.
    const QPair<QDateTime, QDateTime> span =
        PlotDateTimeScale::markedSpan(origin, offset, area->xMinimum, area->xMaximum);

    SignalDataFilters filters(settings, data);
    DataFilterDialog dialog(dialogParent, filters.dialogLabels(), settings->sensorKind == SensorKind::Hfd,
                            filters.displayMultiplier(), nullptr);
    dialog.setBeginDateTime(span.first);
    dialog.setEndDateTime(span.second);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The filter has to be in the list before the rerun, which then takes it into account.
    filters.create(DataFilterChoice::fromDialog(dialog));
    filters.rerun();
    return true;
}

void SignalsDataFilterMarking::removeSelection()
{
    view->shownPlotWidget()->plot->selector->removeSelection();
}

void SignalsDataFilterMarking::showRegion()
{
    Settings* settings = view->currentSettings();
    DataContainer* data = view->currentContainer();
    if (!settings || !data)
        return;
    const SignalDataFilters filters(settings, data);
    const int row = filters.storedRow();
    // The stored row is not saved with the project: it may point past a list read since.
    if (row < 0 || row >= filters.shown().size())
        return;
    const DataFilter* filter = filters.shown().at(row);
    const QVector<QDateTime> times = settings->sensorKind == SensorKind::HrmRawTemperatures
                                         ? data->rawTemperaturesDateTimes()
                                         : data->dateTimes();
    if (times.isEmpty())
        return;
    Plot* plot = view->shownPlotWidget()->plot;
    const double offset = plot->tracker->offset;
    // Seconds from the first sample plus the axis offset: with an offset of 100, a filter that
    // begins 10 minutes after the first sample starts at 600 + 100 = 700. A filter that begins
    // earlier gives a value below the offset.
    const double x1 = times.first().msecsTo(filter->beginDateTime) / 1000.0 + offset;
    const double x2 = times.first().msecsTo(filter->endDateTime) / 1000.0 + offset;
    // One shading at a time: deleting a plot item also detaches it, and deleting a null pointer
    // does nothing.
    delete view->signalsDataFilterArea;
    auto* area = new PlotArea;
    area->setXInterval(x1, x2);
    area->attach(plot);
    view->signalsDataFilterArea = area;
    plot->replot();
}

void SignalsDataFilterMarking::hideRegion()
{
    delete view->signalsDataFilterArea;
    // Reset because the view and showRegion() delete through this pointer again.
    view->signalsDataFilterArea = nullptr;
    view->shownPlotWidget()->plot->replot();
}
