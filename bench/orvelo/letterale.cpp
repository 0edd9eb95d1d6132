// The tour as the literal quadratic scan, with the program's own reader, so
// that the two programs differ only in how they find the nearest point.
#include <cstdio>
#include <span>

#include "fili.hpp"
#include "lettore-punti.hpp"
#include "oracoli.hpp"
#include "orvelo-sol.hpp"

using namespace comune;
using namespace orvelo;

int main(int argc, char* argv[]) {
  return Esegui([&] {
    const std::string NomeFile =
        InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    const Punti punti = CaricaPunti(NomeFile, FiliDisponibili());
    Scrivi(Resoconto(oracolo::CalcolaPercorso(punti.x, punti.y)));
  });
}
