#pragma once

#include <functional>

class DataContainer;
class Settings;

// Reruns a sensor's calculation chain from the stage an edit made stale to
// the end of its sensor kind's chain. It works on any (settings, data) pair:
// the main window passes the current sensor's pair, the exports the pair they
// write. Stages that belong to another sensor kind are skipped, so a wrong
// request can never index series the sensor does not have.
class Recalculation
{
public:
    enum class Stage {
        ExtractCurrentPeriod,
        KValues,
        KCorrectedSignals,
        FluxDensity,
        Tdp,
        Dynagage,
        RawVelocities,
        CorrectedVelocities,
        FlowRate,
    };
    // Runs one stage on the data (the default runs the DataContainer member).
    using StageRunner = std::function<void(Stage, DataContainer*)>;
    // Told true before and false after each slow stage (the wait cursor).
    using BusyIndicator = std::function<void(bool)>;
    // Told, once the chain has run to its end, of a pair whose K-values it
    // fitted again (the windows that show K-values follow).
    using KValuesFitted = std::function<void(Settings*, DataContainer*)>;

    explicit Recalculation(BusyIndicator busy = BusyIndicator(), StageRunner runner = StageRunner(),
                           KValuesFitted kValuesFitted = KValuesFitted());

    void fromPeriod(Settings* settings, DataContainer* data) const;
    void fromKValues(Settings* settings, DataContainer* data) const;
    void fromRawVelocity(Settings* settings, DataContainer* data) const;
    void fromFluxDensityOrVelocity(Settings* settings, DataContainer* data) const;
    void fromCalculations(Settings* settings, DataContainer* data) const;
    void fromFlowRate(Settings* settings, DataContainer* data) const;

    // Whether a stage applies to a sensor kind.
    static bool appliesTo(Stage stage, int sensorKind);
    static void runStage(Stage stage, DataContainer* data);

private:
    void run(Stage stage, Settings* settings, DataContainer* data, bool slow = false) const;
    // The corrected velocity, TDP or flux density stage, then the flow rate.
    void tail(Settings* settings, DataContainer* data) const;

    BusyIndicator busy;
    StageRunner runner;
    KValuesFitted kValuesFitted;
};
