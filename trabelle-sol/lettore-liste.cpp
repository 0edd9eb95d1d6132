#include "lettore-liste.hpp"

#include <cstdint>
#include <limits>
#include <span>

#include "conversioni-in-parti.hpp"
#include "intero.hpp"

namespace trabelle {

using namespace comune;

namespace {

// From a pipe the size is unknown: the vector grows with the values.
vint ListaInSequenza(LettoreBlocchi& in, const std::string& NomeFile) {
  vint V = Alloca("V", [] { return vint(); });
  for (;;) {
    std::int32_t valore = 0;
    switch (LeggiIntero(in, valore)) {
      case Conversione::Valore:
        Alloca("V", [&] { V.push_back(valore); });
        continue;
      case Conversione::FuoriIntervallo:
        throw messaggi::ValoreFuoriIntervallo(NomeFile);
      case Conversione::Fine:
      case Conversione::NonIntero:
        return V;
    }
  }
}

}  // namespace

vint CaricaVettoreInteri(const std::string& NomeFile, unsigned fili, std::size_t blocco, std::size_t parte) {
  LettoreBlocchi in(NomeFile, blocco);
  const auto rimanenti = in.Rimanenti();
  if (!rimanenti) return ListaInSequenza(in, NomeFile);
  // A value takes at least a digit, and the next one starts after a blank
  // or a sign: a regular file holds at most one value in two bytes, and the
  // vector takes that size at once, before any thread runs. Only the values
  // written reach memory.
  const std::uint64_t inizio = in.Posizione(), fine = inizio + *rimanenti;
  vint V = Alloca("V", [&] { return vint::DaScrivere(static_cast<std::size_t>(*rimanenti / 2 + 1)); });
  const EsitoInParti esito =
      ConversioniInParti(in, inizio, fine, std::numeric_limits<std::size_t>::max(), fili, blocco, parte, "V",
                         [&V](std::size_t primo, std::span<const std::int32_t> valori) {
                           for (std::size_t i = 0; i < valori.size(); ++i) V[primo + i + 1] = valori[i];
                         });
  if (esito.errore) throw comune::messaggi::Lettura(NomeFile);
  if (esito.fine == Conversione::FuoriIntervallo) throw messaggi::ValoreFuoriIntervallo(NomeFile);
  V.Accorcia(esito.valori);
  return V;
}

}  // namespace trabelle
