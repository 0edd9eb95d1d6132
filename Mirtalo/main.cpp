/*
 * Takes the file name from the command line, has the linked routine count its moves, then writes
 * the report.
 */
#include <cstddef>
#include <span>
#include <string>

#include "cornice.hpp"

int main(int argc, char** argv) {
  // The argument check runs inside the lambda, so its Failure passes through Esegui rather than
  // straight out of main.
  return comune::Esegui([&] {
    const std::string NomeFile =
        mirtalo::InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    mirtalo::Mossa M{};
    const std::int64_t risultato = mirtalo::ContaMosseValide(M, NomeFile);
    comune::Scrivi(mirtalo::Resoconto(risultato));
  });
}
