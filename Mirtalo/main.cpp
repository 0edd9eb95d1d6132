#include <cstddef>
#include <span>
#include <string>

#include "cornice.hpp"

int main(int argc, char** argv) {
  return Esegui([&] {
    const std::string NomeFile =
        InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    Mossa M{};
    const std::int64_t risultato = ContaMosseValide(M, NomeFile);
    Scrivi(Resoconto(risultato));
  });
}
