#include "DataContainer.h"
#include "File.h"
#include "Files.h"
#include "FilesDockWidget.h"
#include "Settings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The Files window's tree for a project of 100 data files of mixed kinds:
// building it, and filtering it again after a typed character.

namespace
{
void addProject()
{
    if (!Files::instance()->files.isEmpty())
        return;
    for (int f = 0; f < 100; ++f) {
        File* file = Files::instance()->add(QString("/bench/site%1.csv").arg(f));
        // Two sap-flow sensors of three positions a file, the kinds in turn.
        for (int s = 0; s < 2; ++s) {
            const int kind = (2 * f + s) % 5;
            auto* settings = new Settings;
            settings->sensorKind = kind;
            auto* data = new DataContainer;
            data->settings = settings;
            data->numPositions = 3;
            data->additionalDataNames = QStringList{"Battery", "Solar"};
            file->sensorNames << QString("Sensor %1").arg(s);
            file->sensorKinds << kind;
            file->sensorSettingsList << settings;
            file->sensorDataList << data;
        }
    }
}

void BM_FilesTree(benchmark::State& state)
{
    addProject();
    FilesDockWidget window(nullptr, Files::instance());
    const bool filtering = state.range(0) != 0;
    if (filtering)
        window.m_filterLineEdit->setText("tota");
    if (state.range(0) == 2) {
        for (auto _ : state) {
            state.PauseTiming();
            window.m_filterLineEdit->setText("");
            window.updateGui();
            window.m_filterLineEdit->setText("tota");
            state.ResumeTiming();
            QMetaObject::invokeMethod(&window, "filter");
        }
        return;
    }
    for (auto _ : state) {
        if (filtering) {
            // What a typed character costs once its pause is over.
            window.m_filterLineEdit->setText(window.m_filterLineEdit->text() == "tota" ? "total" : "tota");
            QMetaObject::invokeMethod(&window, "filterTimeout");
        } else {
            window.updateGui();
        }
    }
    state.counters["items"] = window.m_treeWidget->topLevelItemCount();
}
BENCHMARK(BM_FilesTree)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
