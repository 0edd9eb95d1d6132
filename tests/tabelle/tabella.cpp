#include "tabella.hpp"

#include <ostream>

#include "testi.hpp"

namespace tabella {

void PrintTo(const Voce& c, std::ostream* os) { *os << c.riga->nome; }

prova::Invocazione Accorciata(prova::Invocazione inv, int dopo) {
  inv.taglio = prova::Taglio{inv.argomenti.at(0), 1000, dopo};
  return inv;
}

std::vector<Voce> Casi(const Tabella& t, bool secondo) {
  std::vector<Voce> casi;
  for (const Riga& r : t.righe) {
    if (!secondo) {
      casi.push_back({&r, &r.primo});
    } else if (r.secondo) {
      casi.push_back({&r, &*r.secondo});
    }
  }
  return casi;
}

std::string NomeVoce(const testing::TestParamInfo<Voce>& info) { return prova::NomeDiTest(info.param.riga->nome); }

}  // namespace tabella
