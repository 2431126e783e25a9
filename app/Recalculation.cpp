/*
 * Repeats the calculation from the point a change affects down to the flow rate. Each public
 * from... method names its stages in order and passes them to run(), which drops those that do not
 * belong to the current sensor kind and hands the rest to the runner. By default the runner calls
 * the DataContainer method listed in the stage table. The results stay in the DataContainer, so
 * the order of the calls matters.
 */
#include "Recalculation.h"

#include "DataContainer.h"
#include "Settings.h"

namespace
{
// Compared with settings->sensorKind and used as bit positions, so the values must stay distinct
// and below 31.
enum Kind { Hfd = 0, HrmVelocities = 1, HrmRawTemperatures = 2, Dynagage = 3, Tdp = 4 };

constexpr int bit(int kind) { return 1 << kind; }

struct StageInfo {
    void (DataContainer::*function)();
    int kinds; // bits of the sensor kinds the stage belongs to; 0: every kind
};

// Indexed by Recalculation::Stage.
const StageInfo Stages[] = {
    {&DataContainer::extractCurrentPeriod, 0},
    {&DataContainer::calculateKValues, bit(Hfd)},
    {&DataContainer::calculateSMinusAPlusK_AMinusK, bit(Hfd)},
    {&DataContainer::calculateFluxDensity, bit(Hfd)},
    {&DataContainer::calculateTdp, bit(Tdp)},
    {&DataContainer::calculateDynagage, bit(Dynagage)},
    {&DataContainer::calculateRawVelocities, bit(HrmRawTemperatures)},
    {&DataContainer::calculateCorrectedVelocities, bit(HrmVelocities) | bit(HrmRawTemperatures)},
    {&DataContainer::calculateFlowRate, 0},
};
} // namespace

// Inside the initialisers the names mean the parameters, not the members. An empty runner is
// replaced by runStage(), so run() calls it unchecked; busy and kValuesFitted may stay empty and
// are tested before use.
Recalculation::Recalculation(BusyIndicator busy, StageRunner runner, KValuesFitted kValuesFitted)
    : busy(std::move(busy)),
      runner(runner ? std::move(runner)
                    : StageRunner([](Stage stage, DataContainer* data) { runStage(stage, data); })),
      kValuesFitted(std::move(kValuesFitted))
{
}

bool Recalculation::appliesTo(Stage stage, int sensorKind)
{
    // The range check keeps the shift defined. CorrectedVelocities has the mask 2 | 4 = 6: kind 2
    // matches through bit 4, while kind 3 gives 6 & 8 = 0. A mask of 0 accepts even a kind outside
    // the range.
    const int kinds = Stages[int(stage)].kinds;
    return kinds == 0 || (sensorKind >= 0 && sensorKind < 31 && (kinds & bit(sensorKind)));
}

void Recalculation::runStage(Stage stage, DataContainer* data)
{
    void (DataContainer::*function)() = Stages[int(stage)].function;
    (data->*function)();
}

void Recalculation::run(Stage stage, Settings* settings, DataContainer* data, bool slow) const
{
    // Skipping here lets callers name a stage without testing the sensor kind first.
    if (!appliesTo(stage, settings->sensorKind))
        return;
    if (slow && busy)
        busy(true);
    runner(stage, data);
    if (slow && busy)
        busy(false);
}

void Recalculation::tail(Settings* settings, DataContainer* data) const
{
    // Dynagage has no case here and, like an unknown kind, goes straight to the flow rate.
    switch (settings->sensorKind) {
    case HrmVelocities:
    case HrmRawTemperatures:
        run(Stage::CorrectedVelocities, settings, data);
        break;
    case Tdp:
        run(Stage::Tdp, settings, data);
        break;
    case Hfd:
        run(Stage::FluxDensity, settings, data);
        break;
    default:
        break;
    }
    run(Stage::FlowRate, settings, data);
}

void Recalculation::fromPeriod(Settings* settings, DataContainer* data) const
{
    if (!settings || !data)
        return;
    run(Stage::ExtractCurrentPeriod, settings, data);
    // An unknown kind ends after the extraction, without a flow rate.
    switch (settings->sensorKind) {
    case Hfd:
        fromKValues(settings, data);
        break;
    case HrmVelocities:
        run(Stage::CorrectedVelocities, settings, data);
        run(Stage::FlowRate, settings, data);
        break;
    case HrmRawTemperatures:
        fromRawVelocity(settings, data);
        break;
    case Dynagage:
        fromCalculations(settings, data);
        break;
    case Tdp:
        run(Stage::Tdp, settings, data);
        run(Stage::FlowRate, settings, data);
        break;
    default:
        break;
    }
}

void Recalculation::fromKValues(Settings* settings, DataContainer* data) const
{
    if (!settings || !data)
        return;
    // The K-values are fitted again only after the signals changed.
    const bool refit = data->recalculationRequired && appliesTo(Stage::KValues, settings->sensorKind);
    // refit is fixed before the first stage runs, so the callback at the end still fires if a
    // stage clears the flag. It comes after tail(), once the dependent stages have run.
    if (refit)
        run(Stage::KValues, settings, data, true);
    run(Stage::KCorrectedSignals, settings, data);
    tail(settings, data);
    if (refit && kValuesFitted)
        kValuesFitted(settings, data);
}

void Recalculation::fromRawVelocity(Settings* settings, DataContainer* data) const
{
    if (!settings || !data)
        return;
    // Takes effect for raw temperatures only; for another kind the mask skips it and tail() still
    // runs.
    run(Stage::RawVelocities, settings, data, true);
    tail(settings, data);
}

void Recalculation::fromFluxDensityOrVelocity(Settings* settings, DataContainer* data) const
{
    if (!settings || !data)
        return;
    // TMAX turns its times into velocities with the wood's diffusivity, so a
    // wood edit changes its heat-pulse velocities themselves, not only the
    // factors applied to them.
    if (settings->hrmAlgorithm == HrmAlgorithm::TMax)
        run(Stage::RawVelocities, settings, data, true);
    tail(settings, data);
}

void Recalculation::fromCalculations(Settings* settings, DataContainer* data) const
{
    if (!settings || !data)
        return;
    // Followed directly by the flow rate, because tail() holds no Dynagage stage.
    run(Stage::Dynagage, settings, data, true);
    run(Stage::FlowRate, settings, data);
}

void Recalculation::fromFlowRate(Settings* settings, DataContainer* data) const
{
    if (!settings || !data)
        return;
    run(Stage::FlowRate, settings, data);
}
