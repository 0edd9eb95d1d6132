// Where the tour-length program's time goes on one file: reading, building
// the index, the tour, each timed where it happens. Prints the three times in
// seconds and the tour's time per step in nanoseconds, then the report.
//   orvelo-fasi nomefile [fili]      (fili: the affinity mask's count by default)
#include <cstddef>
#include <cstdio>
#include <utility>

#include "common.hpp"
#include "fasi.hpp"
#include "indice.hpp"
#include "lettore-punti.hpp"
#include "orvelo-sol.hpp"

int main(int argc, char* argv[]) {
  return comune::Esegui([&] {
    if (argc < 2) throw comune::Failure(comune::EXIT_COMMANDLINE, "uso: orvelo-fasi nomefile [fili]\n");
    const unsigned fili = fasi::Fili(argc, argv, 2);
    using fasi::Orologio;
    using fasi::Secondi;
    const auto t0 = Orologio::now();
    orvelo::Punti punti = orvelo::CaricaPunti(argv[1], fili);
    const auto t1 = Orologio::now();
    const std::size_t passi = punti.x.size();
    orvelo::Indice indice(std::move(punti), fili);
    const auto t2 = Orologio::now();
    const double Dist = indice.Percorri();
    const auto t3 = Orologio::now();
    const double giro = Secondi(t2, t3);
    std::printf("fili %u  lettura %.3f  indice %.3f  giro %.3f  totale %.3f  ns/passo %.1f\n", fili, Secondi(t0, t1),
                Secondi(t1, t2), giro, Secondi(t0, t3), passi == 0 ? 0.0 : giro * 1e9 / static_cast<double>(passi));
    comune::Scrivi(orvelo::Resoconto(Dist));
  });
}
