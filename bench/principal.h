#pragma once
// The main of a benchmark program: the machine's clock read in Brasília's zone, as the program
// does; the Qt application its code needs; its own registrations; the run; then its clean-up (the
// databases it made), which must come after the run.
#include "platform/sys/fuso_horario.h"

#include <benchmark/benchmark.h>

namespace bench {

template <class Aplicacao>
int Executar(int argc, char** argv, void (*registrar)(), void (*encerrar)() = nullptr)
{
    zel::sys::FixarFusoHorarioLocal();
    Aplicacao app(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (encerrar)
        encerrar();
    return 0;
}

} // namespace bench
