/*
 * Turns the named point file into a printed tour length, inside Esegui so that a thrown failure
 * becomes a message and exit status.
 */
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
  return comune::Esegui([&] {
    const std::string NomeFile =
        orvelo::InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    const unsigned fili = comune::FiliDisponibili();
    orvelo::Punti punti = orvelo::CaricaPunti(NomeFile, fili);
    // Moving hands the coordinate storage to the search; punti must not be read afterwards.
    const double Dist = orvelo::CalcolaPercorso(std::move(punti), fili);
    comune::Scrivi(orvelo::Resoconto(Dist));
  });
}
