/*
 * Turns a named request list into signals of the Settings window, so that a page handler names the
 * kind of edit and not its consequences. signalsOf builds a vector of pointers to signal members
 * with the recalculation ahead of the views, and emitList calls them in that order before
 * saveRequired. The sensor kind changes some lists: on a Dimensions edit a Dynagage restarts from
 * the calculations, other kinds from the flow rate.
 */
#include "SettingsRequests.h"

#include "Settings.h"
#include "SettingsDockWidget.h"

#include <QVector>

namespace
{
using Signal = void (SettingsDockWidget::*)();
using W = SettingsDockWidget;

// The redraws every list that changes results ends with.
const QVector<Signal> FlowRateViews = {&W::updateFlowRateGuiRequired, &W::updateFlowRate3DGuiRequired,
                                       &W::updateVisualizeQuickViewRequired, &W::updateVisualizeRequired};
// Kept apart from the flow rate views because FlowProfile, Dynagage and the Geometry list of a
// Dynagage leave these two out.
const QVector<Signal> FluxDensityViews = {&W::updateFluxDensityGuiRequired,
                                          &W::updateFluxDensity3DGuiRequired};

QVector<Signal> signalsOf(SettingsRequests::List list, int kind)
{
    using namespace SettingsRequests;
    const bool dynagage = kind == SensorKind::Dynagage;
    // Without a default case a compiler can warn when a new List value is not handled here.
    switch (list) {
    case SaveOnly:
        return {};
    case Dimensions:
        return QVector<Signal>{dynagage ? &W::recalculateFromCalculations : &W::recalculateFromFlowRate,
                               &W::updateSignalsGuiRequired} +
               FluxDensityViews + FlowRateViews +
               QVector<Signal>{&W::updateContextGuiRequired, &W::updateFilesGuiPositionsRequired};
    case Geometry:
        if (dynagage)
            return QVector<Signal>{&W::recalculateFromCalculations} + FlowRateViews;
        return QVector<Signal>{&W::recalculateFromFlowRate} + FluxDensityViews + FlowRateViews;
    case Sapwood:
    case FluxGeometry:
        return QVector<Signal>{&W::recalculateFromFluxDensityOrVelocity} + FluxDensityViews + FlowRateViews;
    case FlowProfile:
        return QVector<Signal>{&W::recalculateFromFlowRate} + FlowRateViews;
    case Thermal:
        return QVector<Signal>{&W::recalculateFromFluxDensityOrVelocity, &W::updateContextGuiRequired} +
               FluxDensityViews + FlowRateViews;
    case Dynagage:
        return QVector<Signal>{&W::recalculateFromCalculations, &W::updateCalculationsGuiRequired} +
               FlowRateViews;
    case RawVelocity:
    case ProbeSpacing: {
        // ProbeSpacing with HrmVelocities gives true and skips the raw velocity stage; RawVelocity
        // gives false for any sensor kind.
        const bool velocities = list == ProbeSpacing && kind == SensorKind::HrmVelocities;
        return QVector<Signal>{velocities ? &W::recalculateFromFluxDensityOrVelocity
                                          : &W::recalculateFromRawVelocity,
                               &W::updateContextGuiRequired} +
               FluxDensityViews + FlowRateViews;
    }
    case Positions:
    case TdpPositions: {
        QVector<Signal> result{&W::recalculateFromFlowRate, &W::updateSignalsGuiRequired};
        // K values are redrawn for an HFD sensor only, between the signals and the flux density;
        // an HRM sensor sending the same list skips them.
        if (list == Positions && kind == SensorKind::Hfd)
            result << &W::updateKValuesGuiRequired << &W::updateKValuesVisualizeGuiRequired;
        return result + FluxDensityViews + FlowRateViews +
               QVector<Signal>{&W::updateContextGuiRequired, &W::updateFilesGuiPositionsRequired};
    }
    case DeltaTMax:
        return QVector<Signal>{&W::recalculateFromFluxDensityOrVelocity, &W::updateSignalsGuiRequired,
                               &W::updateContextGuiRequired} +
               FluxDensityViews + FlowRateViews;
    }
    return {};
}
} // namespace

void SettingsRequests::emitList(SettingsDockWidget* window, List list, int sensorKind)
{
    // SaveOnly gives an empty vector, so saveRequired is then the one signal sent. With direct
    // connections each call returns after its slots have run, which puts the recalculation before
    // the redraws.
    for (Signal signal : signalsOf(list, sensorKind))
        (window->*signal)();
    emit window->saveRequired();
}
