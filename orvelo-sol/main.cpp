#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "common.hpp"
#include "fili.hpp"
#include "lettore-punti.hpp"
#include "orvelo-sol.hpp"
#include "percorso.hpp"

int main(int argc, char** argv) {
  return Esegui([&] {
    const std::string NomeFile =
        InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    const unsigned fili = FiliDisponibili();
    Punti punti = CaricaPunti(NomeFile, fili);
    const double Dist = CalcolaPercorso(std::move(punti), fili);
    Scrivi(Resoconto(Dist));
  });
}
