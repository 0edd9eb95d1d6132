#include "lettore-liste.hpp"

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "conversioni-in-parti.hpp"
#include "intero.hpp"

namespace trabelle {

using namespace comune;

namespace {

// What the list's vector, and the scratch of the parts it is read in, are
// called in the message of a failed allocation.
constexpr std::string_view LISTA = "V";

// From a pipe the size is unknown: the vector grows with the values, after
// those that V already holds.
vint ListaInSequenza(LettoreBlocchi& in, vint V) {
  for (;;) {
    std::int32_t valore = 0;
    switch (LeggiIntero(in, valore)) {
      case Conversione::Valore:
        Alloca(LISTA, [&] { V.push_back(valore); });
        continue;
      case Conversione::FuoriIntervallo:
        throw messaggi::ValoreFuoriIntervallo(in.nome());
      case Conversione::Fine:
      case Conversione::NonIntero:
        return V;
    }
  }
}

}  // namespace

vint CaricaVettoreInteri(const std::string& NomeFile, unsigned fili, std::size_t blocco, std::size_t parte) {
  LettoreBlocchi in(NomeFile, blocco);
  return CaricaVettoreInteri(in, fili, blocco, parte);
}

vint CaricaVettoreInteri(LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte) {
  const auto rimanenti = in.Rimanenti();
  if (!rimanenti) return ListaInSequenza(in, Alloca(LISTA, [] { return vint(); }));
  // A value takes at least a digit, and the next one starts after a blank
  // or a sign: a regular file holds at most one value in two bytes, and the
  // vector takes that size at once, before any thread runs. Only the values
  // written reach memory. The parts end at a cut before where the size says
  // the file ends; from there on it is read in sequence, to its real end.
  const std::uint64_t inizio = in.Posizione();
  const std::uint64_t taglio = in.UltimoSpazio(inizio, inizio + *rimanenti);
  vint V = Alloca(LISTA, [&] { return vint::DaScrivere(static_cast<std::size_t>((taglio - inizio) / 2 + 1)); });
  const EsitoInParti esito =
      ConversioniInParti<Numero::Prefisso>(in, inizio, taglio, std::numeric_limits<std::size_t>::max(), fili, blocco,
                                           parte, LISTA, [&V](std::size_t primo, std::span<const std::int32_t> valori) {
                                             for (std::size_t i = 0; i < valori.size(); ++i)
                                               V[primo + i + 1] = valori[i];
                                           });
  if (esito.errore) throw comune::messaggi::Lettura(in.nome());
  if (esito.fine == Conversione::FuoriIntervallo) throw messaggi::ValoreFuoriIntervallo(in.nome());
  V.Accorcia(esito.valori);
  if (esito.fine != Conversione::Fine) return V;
  in.Riprendi(taglio);
  return ListaInSequenza(in, std::move(V));
}

}  // namespace trabelle
