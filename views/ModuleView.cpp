#include "ModuleView.h"

#include "CurvePalette.h"
#include "DataContainer.h"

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
    dirty = false;
}

QColor ModuleView::color(int index) const
{
    return CurvePalette::positionColor(index, container ? container->numPositions : 0);
}
