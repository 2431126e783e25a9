#include "Xml.h"

#include <benchmark/benchmark.h>

// Attribute escaping runs for every text of a saved project.
static void BM_StringToXmlString(benchmark::State& state)
{
    const QString text = QString("Site <A> & \"plot\" 'north'\n\tstem").repeated(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Xml::stringToXmlString(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
}
BENCHMARK(BM_StringToXmlString)->Arg(1)->Arg(1000);

BENCHMARK_MAIN();
