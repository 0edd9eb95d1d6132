// Where the square-pairs program's time goes on two files: reading each
// list, and the report written to standard output, of which the time spent
// in the writes themselves. Prints the times in seconds on standard error.
//   trabelle-fasi nomefile1 nomefile2 [fili]      (fili: the affinity mask's count by default)
#include <cstdio>
#include <string_view>

#include "common.hpp"
#include "coppie.hpp"
#include "fasi.hpp"
#include "lettore-liste.hpp"

using namespace comune;
using namespace trabelle;

int main(int argc, char* argv[]) {
  return Esegui([&] {
    if (argc < 3) throw Failure(EXIT_COMMANDLINE, "uso: trabelle-fasi nomefile1 nomefile2 [fili]\n");
    const unsigned fili = fasi::Fili(argc, argv, 3);
    using fasi::Orologio;
    using fasi::Secondi;
    const auto t0 = Orologio::now();
    const vint V1 = CaricaVettoreInteri(argv[1], fili);
    const auto t1 = Orologio::now();
    const vint V2 = CaricaVettoreInteri(argv[2], fili);
    const auto t2 = Orologio::now();
    double scritture = 0;
    StampaTrabelle(V1, V2, fili, [&](std::string_view testo) {
      const auto a = Orologio::now();
      Scrivi(testo);
      scritture += Secondi(a, Orologio::now());
    });
    (void)std::fflush(stdout);
    const auto t3 = Orologio::now();
    std::fprintf(stderr, "fili %u  prima lista %.4f  seconda %.4f  coppie %.4f (scritture %.4f)  totale %.4f\n", fili,
                 Secondi(t0, t1), Secondi(t1, t2), Secondi(t2, t3), scritture, Secondi(t0, t3));
  });
}
