#include "lettore-liste.hpp"

#include <cstdint>

#include "intero.hpp"

vint CaricaVettoreInteri(const std::string& NomeFile, std::size_t blocco) {
  LettoreBlocchi in(NomeFile, blocco);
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
