#include "ModuleView.h"

#include "CurvePalette.h"
#include "DataContainer.h"
#include "ModuleGraph.h"
#include "Plot.h"

#include <QBoxLayout>
#include <QResizeEvent>

ModuleView::ModuleView(QWidget* parent) : QWidget(parent)
{
    // The graphs give way to a small main window rather than push it larger.
    setMinimumSize(1, 1);
}

ModuleView::~ModuleView() = default;

void ModuleView::setSettingsAndData(Settings* newSettings, DataContainer* newContainer)
{
    settings = newSettings;
    container = newContainer;
}

void ModuleView::redraw()
{
    if (!dirty || !settings || !container)
        return;
    draw();
    keepValueTitlesWhole();
    dirty = false;
}

QColor ModuleView::color(int index) const
{
    return CurvePalette::positionColor(index, container ? container->numPositions : 0);
}

void ModuleView::keepValueTitlesWhole()
{
    // The graphs give way in width down to a canvas still wide enough to
    // read; wider value axes (large fonts) make the page scroll sideways.
    int width = 1;
    for (Plot* plot : findChildren<Plot*>()) {
        if (!plot->isVisibleTo(this))
            continue;
        ModuleGraph::keepValueAxisTitlesWhole(plot);
        width = qMax(width, ModuleGraph::readableWidth(plot) + besidePlot(plot));
        // The layouts between the graph and the page, and the layouts that
        // hold them, keep the minimum they last computed until told
        // otherwise, on a hidden page too.
        for (QWidget* widget = plot->parentWidget(); widget && widget != this;
             widget = widget->parentWidget()) {
            if (widget->layout())
                widget->layout()->invalidate();
            widget->updateGeometry();
        }
    }
    // The page's own minimum stands in for its layout's: it is set so the
    // graphs give way in width (constructor); in height they now hold.
    layout()->invalidate();
    setMinimumSize(width, layout()->minimumSize().height());
}

int ModuleView::besidePlot(QWidget* plot) const
{
    // What the layouts between the graph and the page put beside it: their
    // margins, and the least width of what stands in the same row.
    int beside = 0;
    for (QWidget* widget = plot; widget && widget != this; widget = widget->parentWidget()) {
        const QWidget* parent = widget->parentWidget();
        const QLayout* layout = parent ? parent->layout() : nullptr;
        if (!layout)
            continue;
        beside += layout->contentsMargins().left() + layout->contentsMargins().right();
        const auto* row = qobject_cast<const QBoxLayout*>(layout);
        if (!row ||
            (row->direction() != QBoxLayout::LeftToRight && row->direction() != QBoxLayout::RightToLeft))
            continue;
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem* item = row->itemAt(i);
            if (item->widget() != widget && !item->isEmpty())
                beside += item->minimumSize().width() + row->spacing();
        }
    }
    return beside;
}

void ModuleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The graphs are laid out at the new width by now.
    if (event->oldSize().width() != event->size().width())
        keepValueTitlesWhole();
}
