/*
 * Assembles the plot, its tool buttons and its menus, and switches the mouse between zooming and
 * selecting. Toolbar and context menu share the same QAction objects, so their check marks agree.
 * Mode changes go through zoomTriggered() and selectTriggered(), which enable the two zoomers or
 * the selector, but not both. The axis setters replace scale draw and engine together and keep the
 * tracker's read-out in the same units. Legend menus remember their curve until an action is
 * triggered, and dropped text is sent on as paths.
 */
#include "PlotWidget.h"

#include "Plot.h"
#include "PlotCurve.h"
#include "PlotDateScale.h"
#include "PlotDateScaleEngine.h"
#include "PlotDateTimeScale.h"
#include "PlotDateTimeScaleEngine.h"
#include "PlotSelector.h"
#include "PlotTracker.h"
#include "PlotZoomer.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>
#include <qwt_legend.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_engine.h>

namespace
{

// The parent owns the action. Its check mark is set before anything is connected, so no handler
// runs for the initial state.
QAction* makeAction(QObject* parent, const QString& icon, const QString& text, bool checkable, bool checked)
{
    auto* action = new QAction(QIcon(":/icons/32x32/" + icon), text, parent);
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}

} // namespace

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent)
{
    // Plot and toolbar start without a parent; adding them to the layout below puts them under
    // this widget.
    plot = new Plot;
    toolBar = new QWidget;
    // Must exist before the first addTool(), which appends to the toolbar's layout.
    auto* column = new QVBoxLayout(toolBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    propertiesAction = makeAction(this, "properties.png", "Properties", false, false);
    propertiesButton = addTool(propertiesAction, true);
    connect(propertiesAction, &QAction::triggered, this, &PlotWidget::propertiesTriggered);

    valueInspectorAction = makeAction(this, "valueReadout.png", "Value Inspector", true, false);
    valueInspectorButton = addTool(valueInspectorAction, false);
    valueInspectorButton->setCheckable(true);
    // Uses toggled, so changing the check mark from code reaches the plot too.
    connect(valueInspectorAction, &QAction::toggled, plot, &Plot::valueInspectorToggled);

    zoomAction = makeAction(this, "zoom.png", "Zoom", true, true);
    zoomButton = addTool(zoomAction, true);
    // Uses triggered, which setChecked() does not emit; the mode handlers can therefore set both
    // check marks without calling each other.
    connect(zoomAction, &QAction::triggered, this, &PlotWidget::zoomTriggered);

    zoomOutAction = makeAction(this, "zoom_out.png", "Zoom out", false, false);
    zoomOutButton = addTool(zoomOutAction, true);
    connect(zoomOutAction, &QAction::triggered, this, &PlotWidget::zoomOutTriggered);

    zoomOutFullAction = makeAction(this, "zoom_out_full.png", "Zoom out full", false, false);
    zoomOutFullButton = addTool(zoomOutFullAction, true);
    connect(zoomOutFullAction, &QAction::triggered, this, &PlotWidget::zoomOutFullTriggered);

    selectAction = makeAction(this, "select.png", "Select", true, false);
    selectButton = addTool(selectAction, true);
    connect(selectAction, &QAction::triggered, this, &PlotWidget::selectTriggered);

    customOneAction = makeAction(this, "properties.png", "Custom 1", false, false);
    customOneButton = addTool(customOneAction, false);

    column->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar, 0);
    layout->addWidget(plot);

    connect(plot, &QWidget::customContextMenuRequested, this, &PlotWidget::contextMenuRequested);
    connect(plot, qOverload<QPoint, PlotCurve*>(&Plot::curveContextMenuRequested), this,
            &PlotWidget::curveContextMenuRequested);
    // The two curve actions belong to this widget, so they outlive the menus that are rebuilt for
    // each request.
    curvePropertiesAction = new QAction("Properties", this);
    connect(curvePropertiesAction, &QAction::triggered, this,
            qOverload<>(&PlotWidget::curvePropertiesTriggered));
    curveRemoveAction = new QAction("Remove", this);
    connect(curveRemoveAction, &QAction::triggered, this, qOverload<>(&PlotWidget::curveRemoveTriggered));

    // Starts in zoom mode, with the selector off, if the plot has its pickers by now.
    zoomTriggered(true);
}

PlotWidget::~PlotWidget() = default;

// The button takes icon, text and check state from its default action, and clicking it triggers
// that action. `shown` should match the initial value of the corresponding enabled flag, as the
// flag itself is not read here.
QToolButton* PlotWidget::addTool(QAction* action, bool shown)
{
    auto* button = new QToolButton(toolBar);
    button->setIconSize(QSize(22, 22));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setDefaultAction(action);
    button->setVisible(shown);
    toolBar->layout()->addWidget(button);
    return button;
}

void PlotWidget::enableToolBar(bool flag)
{
    toolBarEnabled = flag;
    toolBar->setVisible(flag);
}

void PlotWidget::enableProperties(bool flag)
{
    propertiesEnabled = flag;
    propertiesButton->setVisible(flag);
}

void PlotWidget::enableValueInspector(bool flag)
{
    valueInspectorEnabled = flag;
    valueInspectorButton->setVisible(flag);
}

void PlotWidget::enableCustomOne(bool flag)
{
    customOneEnabled = flag;
    customOneButton->setVisible(flag);
}

void PlotWidget::enableZoom(bool flag)
{
    zoomEnabled = flag;
    zoomButton->setVisible(flag);
    zoomOutButton->setVisible(flag);
    zoomOutFullButton->setVisible(flag);
    applyModes();
}

void PlotWidget::enableSelect(bool flag)
{
    selectEnabled = flag;
    selectButton->setVisible(flag);
    applyModes();
}

// Brings pickers, check marks and cursor in line with the enabled tools. The order matters when
// both are enabled: selectTriggered() runs last, so select mode is the one left active.
void PlotWidget::applyModes()
{
    if (zoomEnabled) {
        zoomTriggered(true);
        selectTriggered(selectEnabled);
    } else if (selectEnabled) {
        zoomTriggered(false);
        selectTriggered(true);
    } else {
        // With false, the handlers below only touch check marks, so the pickers are switched off
        // here directly.
        plot->canvas()->setCursor(Qt::ArrowCursor);
        if (plot->zoomerBottomLeft)
            plot->zoomerBottomLeft->setEnabled(false);
        if (plot->zoomerTopRight)
            plot->zoomerTopRight->setEnabled(false);
        if (plot->selector)
            plot->selector->setEnabled(false);
        zoomTriggered(false);
        selectTriggered(false);
    }
}

// The menu stays the caller's: it is shown but not deleted here. Null brings back the built-in
// menu.
void PlotWidget::setContextMenu(QMenu* menu)
{
    contextMenu = menu;
}

void PlotWidget::setToolBarIconSize(QSize size)
{
    for (QToolButton* button : toolBar->findChildren<QToolButton*>())
        button->setIconSize(size);
}

void PlotWidget::zoomTriggered(bool flag)
{
    // The three pickers are switched as a unit, so nothing changes unless all of them exist.
    if (!plot->zoomerBottomLeft || !plot->zoomerTopRight || !plot->selector)
        return;
    // Clicking the action of the active mode unchecks it, and the click arrives here with false.
    if (!flag) {
        // Zoom mode is left by choosing another mode, not by unchecking it.
        zoomAction->setChecked(true);
        return;
    }
    plot->zoomerBottomLeft->setEnabled(true);
    plot->zoomerTopRight->setEnabled(true);
    // Off while zooming, or one drag would both zoom and mark an interval.
    plot->selector->setEnabled(false);
    zoomAction->setChecked(true);
    selectAction->setChecked(false);
    plot->canvas()->setCursor(QCursor(QPixmap(":/icons/32x32/zoom_cursor.png"), 7, 7));
}

// The counterpart of zoomTriggered(), with the roles of selector and zoomers exchanged; false
// again only restores the check mark.
void PlotWidget::selectTriggered(bool flag)
{
    if (!plot->zoomerBottomLeft || !plot->zoomerTopRight || !plot->selector)
        return;
    if (!flag) {
        selectAction->setChecked(true);
        return;
    }
    plot->selector->setEnabled(true);
    plot->zoomerBottomLeft->setEnabled(false);
    plot->zoomerTopRight->setEnabled(false);
    selectAction->setChecked(true);
    zoomAction->setChecked(false);
    plot->canvas()->setCursor(QCursor(QPixmap(":/icons/32x32/select_cursor.png"), 8, 8));
}

void PlotWidget::zoomOutTriggered(bool)
{
    if (!plot->zoomerBottomLeft || !plot->zoomerTopRight)
        return;
    // One step back on each zoom stack. Both zoomers move together so that left and right axes
    // stay at the same depth.
    plot->zoomerBottomLeft->zoom(-1);
    plot->zoomerTopRight->zoom(-1);
}

void PlotWidget::zoomOutFullTriggered(bool)
{
    if (!plot->zoomerBottomLeft || !plot->zoomerTopRight)
        return;
    // Offset 0 is not a step: it returns to the zoom base from any depth.
    plot->zoomerBottomLeft->zoom(0);
    plot->zoomerTopRight->zoom(0);
}

// Each group brings its own separator, so a disabled tool leaves no stray line. The menu does not
// own the actions, and deleting it leaves them intact.
void PlotWidget::fillContextMenu(QMenu* menu)
{
    if (propertiesEnabled) {
        menu->addAction(propertiesAction);
        menu->addSeparator();
    }
    if (zoomEnabled)
        menu->addAction(zoomAction);
    if (selectEnabled)
        menu->addAction(selectAction);
    if (zoomEnabled) {
        menu->addSeparator();
        menu->addAction(zoomOutAction);
        menu->addAction(zoomOutFullAction);
    }
    if (customOneEnabled) {
        menu->addSeparator();
        menu->addAction(customOneAction);
    }
}

void PlotWidget::contextMenuRequested(QPoint pos)
{
    if (!contextMenuEnabled)
        return;
    if (contextMenu) {
        // popup() returns at once, which suits a menu that lives on elsewhere.
        contextMenu->popup(plot->mapToGlobal(pos));
        return;
    }
    builtContextMenu = new QMenu(plot);
    fillContextMenu(builtContextMenu);
    // exec() waits until the menu closes, so it can be deleted right after.
    builtContextMenu->exec(plot->mapToGlobal(pos));
    delete builtContextMenu;
    builtContextMenu = nullptr;
}

void PlotWidget::curveContextMenuRequested(QPoint pos, PlotCurve* curve)
{
    auto* legend = qobject_cast<QwtLegend*>(plot->legend());
    if (!curveContextMenuEnabled || !curve || !legend)
        return;
    // The position is relative to the legend entry, so that entry's widget is needed to turn it
    // into a screen position.
    QWidget* entry = legend->legendWidget(plot->itemToInfo(curve));
    if (!entry)
        return;
    // Stored for the action handlers, which get no curve of their own and run after this method
    // has returned.
    contextMenuCurve = curve;
    // The previous menu is deleted only now, because popup() does not wait for it to close.
    delete curveMenu;
    curveMenu = new QMenu(plot);
    curvePropertiesAction->setText("Properties");
    curveRemoveAction->setText("Remove");
    curveMenu->addAction(curvePropertiesAction);
    curveMenu->addAction(curveRemoveAction);
    curveMenu->popup(entry->mapToGlobal(pos));
}

void PlotWidget::curvePropertiesTriggered()
{
    if (!contextMenuCurve)
        return;
    PlotCurve* curve = contextMenuCurve;
    // Cleared before the signal, so a receiver may delete the curve without leaving a stale
    // pointer here.
    contextMenuCurve = nullptr;
    emit curvePropertiesTriggered(curve);
}

void PlotWidget::curveRemoveTriggered()
{
    if (!contextMenuCurve)
        return;
    PlotCurve* curve = contextMenuCurve;
    // Forgotten first for the same reason as in curvePropertiesTriggered(), and more so here,
    // since a receiver is likely to destroy the curve.
    contextMenuCurve = nullptr;
    emit curveRemoveTriggered(curve);
}

// Clears the tracker's calendar modes whichever axis is given, so set a calendar x axis after
// making the y axes linear or logarithmic. The new scale draw replaces any date labels; the plot
// owns it and deletes the old one.
void PlotWidget::setAxisPlain(QwtPlot::Axis axis)
{
    plot->tracker->dateMode = false;
    plot->tracker->dateTimeMode = false;
    plot->setAxisScaleDraw(axis, new QwtScaleDraw);
}

void PlotWidget::setAxisLinear(QwtPlot::Axis axis)
{
    setAxisPlain(axis);
    plot->setAxisScaleEngine(axis, new QwtLinearScaleEngine(10));
}

void PlotWidget::setAxisLogarithmic(QwtPlot::Axis axis)
{
    setAxisPlain(axis);
    plot->setAxisScaleEngine(axis, new QwtLogScaleEngine(10));
}

// Tracker and scale draw get the same origin and offset, so the read-out agrees with the labels.
// The other calendar mode is switched off because the tracker tests dateMode first.
void PlotWidget::setAxisDate(QwtPlot::Axis axis, QDate origin, double offset)
{
    plot->tracker->dateMode = true;
    plot->tracker->dateOrigin = origin;
    plot->tracker->offset = offset;
    plot->tracker->dateTimeMode = false;
    plot->setAxisScaleDraw(axis, new PlotDateScale(origin, offset, false));
    plot->setAxisScaleEngine(axis, new PlotDateScaleEngine);
}

// As setAxisDate(), but the clock too must be the same for tracker and labels, or the two would
// show different times.
void PlotWidget::setAxisDateTime(QwtPlot::Axis axis, QDateTime origin, double offset,
                                 const TimeLineClock& clock)
{
    plot->tracker->dateTimeMode = true;
    plot->tracker->dateTimeOrigin = origin;
    plot->tracker->dateTimeClock = clock;
    plot->tracker->offset = offset;
    plot->tracker->dateMode = false;
    plot->setAxisScaleDraw(axis, new PlotDateTimeScale(origin, clock, offset, false));
    plot->setAxisScaleEngine(axis, new PlotDateTimeScaleEngine);
}

void PlotWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat("text/plain"))
        event->acceptProposedAction();
    else
        event->ignore();
}

// One path per line, its parts separated by @: "c@b@a" is emitted as a, b, c. Empty parts are
// kept, so an empty line gives a path of one empty string.
void PlotWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat("text/plain"))
        return;
    // Item paths are leaf first; the emitted paths are root first.
    const QStringList lines = event->mimeData()->text().split("\n", Qt::KeepEmptyParts);
    for (const QString& line : lines) {
        QStringList parts = line.split("@", Qt::KeepEmptyParts);
        std::reverse(parts.begin(), parts.end());
        if (!parts.isEmpty())
            emit pathDropped(parts);
    }
    event->acceptProposedAction();
}
