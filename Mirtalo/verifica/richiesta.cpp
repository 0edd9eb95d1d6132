/*
 * Checks the command line and turns it into a Richiesta, or throws a failure before any program is
 * named to the caller; it also works out the limit for each run, which drops once Scaduto has been
 * called.
 */
#include "richiesta.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "esiti.hpp"

namespace verifica {

namespace {

std::string Istruzioni(std::string_view nome) {
  return "Uso: " + comune::NomeVisibile(nome) +
         " soluzione esercizio cartella [limite]\n"
         "  soluzione  il programma mirtalo-sol, che dà il conteggio atteso di ogni caso\n"
         "  esercizio  il programma mirtalo da verificare\n"
         "  cartella   dove restano i file dei casi falliti (fatta se manca)\n"
         "  limite     i millisecondi concessi all'esercizio per ogni caso (" +
         std::to_string(LIMITE_PREDEFINITO.count()) + " se manca)\n";
}

std::chrono::milliseconds LeggiLimite(std::string_view testo) {
  std::int64_t ms = 0;
  const auto [fermo, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), ms);
  // from_chars stops at the first byte it cannot use, so "10s" converts to 10 and is refused only
  // because `fermo` is short of the end.
  if (errore != std::errc() || fermo != testo.data() + testo.size() || ms < 1 || ms > LIMITE_MASSIMO.count()) {
    throw Impossibile("Limite di tempo non valido: " + std::string(testo) + " (da 1 a " +
                      std::to_string(LIMITE_MASSIMO.count()) + " millisecondi)");
  }
  return std::chrono::milliseconds(ms);
}

}  // namespace

Richiesta LeggiRichiesta(std::span<const char* const> argv) {
  if (argv.size() != 4 && argv.size() != 5) {
    const std::string_view nome = argv.empty() ? "verifica-mirtalo" : argv[0];
    throw comune::Failure(ESITO_IMPOSSIBILE, std::string(comune::messaggi::LINEA_COMANDO) + Istruzioni(nome));
  }
  // An empty name would leave the files in whatever folder the checker
  // happened to be started from.
  if (std::string_view(argv[3]).empty()) throw Impossibile("La cartella dei casi falliti ha un nome vuoto");
  Richiesta r{argv[1], argv[2], argv[3]};
  if (argv.size() == 5) r.limite = LeggiLimite(argv[4]);
  return r;
}

std::chrono::milliseconds Limite::Corrente() const {
  if (!scaduto_) return chiesto_;
  // The floor applies before the cap, so the result never exceeds what was asked: 10000 ms becomes
  // 1000, 500 becomes 100 rather than 50, and 40 stays 40.
  return std::min(chiesto_, std::max(chiesto_ / 10, std::chrono::milliseconds{100}));
}

}  // namespace verifica
