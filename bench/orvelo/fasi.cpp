// Where the tour-length program's time goes on one file: reading, building
// the index, the tour. Prints the three times in seconds and the tour's
// time per step in nanoseconds, then the report.
//   orvelo-fasi nomefile [fili]      (fili: the affinity mask's count by default)
// The tour's own time is the whole computation's less that of an index built
// alone on a copy of the same points: the product has no entry point for a
// tour over an index built beforehand.
#include <cstddef>
#include <cstdio>
#include <utility>

#include "common.hpp"
#include "fasi.hpp"
#include "indice.hpp"
#include "lettore-punti.hpp"
#include "orvelo-sol.hpp"
#include "percorso.hpp"

using namespace comune;
using namespace orvelo;

int main(int argc, char* argv[]) {
  return Esegui([&] {
    if (argc < 2) throw Failure(EXIT_COMMANDLINE, "uso: orvelo-fasi nomefile [fili]\n");
    const unsigned fili = fasi::Fili(argc, argv, 2);
    using fasi::Orologio;
    using fasi::Secondi;
    const auto t0 = Orologio::now();
    Punti punti = CaricaPunti(argv[1], fili);
    const auto t1 = Orologio::now();
    const std::size_t passi = punti.x.size();
    Punti copia = punti;
    const auto t2 = Orologio::now();
    { const Indice indice(std::move(copia), fili); }
    const auto t3 = Orologio::now();
    const double Dist = CalcolaPercorso(std::move(punti), fili);
    const auto t4 = Orologio::now();
    const double indice = Secondi(t2, t3);
    const double giro = Secondi(t3, t4) - indice;
    std::printf("fili %u  lettura %.3f  indice %.3f  giro %.3f  totale %.3f  ns/passo %.1f\n", fili, Secondi(t0, t1),
                indice, giro, Secondi(t0, t1) + Secondi(t3, t4),
                passi == 0 ? 0.0 : giro * 1e9 / static_cast<double>(passi));
    Scrivi(Resoconto(Dist));
  });
}
