/*
 * Runs the whole check inside Esegui and turns its outcome into the exit status; a nonzero status
 * from Esegui wins, and superati is then ignored.
 */
#include <cstddef>
#include <span>

#include "casi.hpp"
#include "esiti.hpp"
#include "verifica.hpp"

int main(int argc, char** argv) {
  bool superati = false;
  const int status = comune::Esegui([&] {
    const verifica::Richiesta richiesta =
        verifica::LeggiRichiesta(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    superati = verifica::EsaminaEsercizio(verifica::CasiEsercizio(), richiesta);
  });
  if (status != 0) return status;
  return superati ? verifica::ESITO_SUPERATI : verifica::ESITO_FALLITI;
}
