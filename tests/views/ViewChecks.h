#pragma once

#include "Plot.h"
#include "PlotCurve.h"
#include "Preferences.h"

#include <QStringList>
#include <qwt_plot_curve.h>
#include <qwt_symbol.h>

// Read-outs of a drawn module graph shared by the view tests.
namespace ViewChecks
{
inline QList<PlotCurve*> curves(Plot* plot)
{
    QList<PlotCurve*> found;
    for (QwtPlotItem* item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        found.append(static_cast<PlotCurve*>(item));
    return found;
}
inline PlotCurve* curve(Plot* plot, const QString& title)
{
    for (PlotCurve* c : curves(plot))
        if (c->title().text().section('\n', 0, 0) == title)
            return c;
    return nullptr;
}
inline QStringList titles(Plot* plot)
{
    QStringList list;
    for (PlotCurve* c : curves(plot))
        list << c->title().text().section('\n', 0, 0);
    return list;
}
// A listed unit whose multiplier is not 1, made current; returns the multiplier.
inline double chooseVelocityUnitOtherThanInternal()
{
    Preferences* preferences = Preferences::instance();
    for (int i = 0; i < preferences->velocityUnits.size(); ++i)
        if (preferences->velocityMultipliers.value(i) != 1.0) {
            preferences->currentVelocityUnit = preferences->velocityUnits.at(i);
            return preferences->velocityMultipliers.at(i);
        }
    return 1.0;
}
} // namespace ViewChecks
