/*
 * Turns the argument vector into a complete Richiesta, or throws a Failure with ESITO_IMPOSSIBILE
 * before any program is run.
 */
#include "richiesta.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "esiti.hpp"

namespace verifica {

using namespace comune;

namespace {

std::string Istruzioni(std::string_view nome) {
  return "Uso: " + NomeVisibile(nome) +
         " soluzione esercizio [limite]\n"
         "  soluzione  il programma mirtalo-sol, che dà il conteggio atteso di ogni caso\n"
         "  esercizio  il programma mirtalo da verificare\n"
         "  limite     i millisecondi concessi all'esercizio per ogni caso (" +
         std::to_string(LIMITE_PREDEFINITO.count()) + " se manca)\n";
}

}  // namespace

Richiesta LeggiRichiesta(std::span<const char* const> argv) {
  if (argv.size() != 3 && argv.size() != 4) {
    // A process can be started with an empty argv, so argv[0] is read only when present.
    const std::string_view nome = argv.empty() ? "verifica-mirtalo" : argv[0];
    throw Failure(ESITO_IMPOSSIBILE, "Linea di comando errata!\n" + Istruzioni(nome));
  }
  // The limit stays at LIMITE_PREDEFINITO unless a fourth argument replaces it.
  Richiesta r{argv[1], argv[2]};
  if (argv.size() == 4) {
    const std::string_view testo = argv[3];
    std::int64_t ms = 0;
    const auto [fermo, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), ms);
    // from_chars reports no error for trailing text, so the stopping point is compared too:
    // "500ms" parses as 500 but stops at the m and is refused. Empty or overflowing text sets
    // errore.
    if (errore != std::errc() || fermo != testo.data() + testo.size() || ms < 1 || ms > LIMITE_MASSIMO.count()) {
      throw Impossibile("Limite di tempo non valido: " + std::string(testo) + " (da 1 a " +
                        std::to_string(LIMITE_MASSIMO.count()) + " millisecondi)");
    }
    r.limite = std::chrono::milliseconds(ms);
  }
  return r;
}

}  // namespace verifica
