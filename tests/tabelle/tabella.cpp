/*
 * Builds the failure rows and expected outputs that the tables share, and finds or lists rows for
 * the tests. RigaDi and Casi hand out references and pointers into the table itself, so it must
 * outlive them and its rows must stay unchanged meanwhile.
 */
#include "tabella.hpp"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "testi.hpp"

namespace tabella {

prova::Atteso Fallito(std::string err, int status) { return {"", std::move(err), status}; }

Riga Fallisce(std::string nome, prova::Invocazione inv, std::string err, int status) {
  const prova::Atteso atteso = Fallito(std::move(err), status);
  return {std::move(nome), std::move(inv), atteso, atteso};
}

std::string TestoUso(const std::string& comando, std::string_view argomenti) {
  return LINEA + comando + std::string(argomenti);
}

const Riga& RigaDi(const Tabella& t, std::string_view nome) {
  // Of several rows with one name, the first is taken.
  const auto riga = std::ranges::find(t.righe, nome, &Riga::nome);
  if (riga == t.righe.end())
    throw std::out_of_range("nessuna riga " + std::string(nome) + " nella tabella di " + t.primo);
  return *riga;
}

prova::Atteso AttesoPer(const Tabella& t, std::string_view riga, const std::string& file) {
  const Riga& r = RigaDi(t, riga);
  prova::Atteso atteso = r.primo;
  // Only this copy changes, not the table; at(0) throws std::out_of_range for a row without
  // arguments.
  atteso.err = prova::Sostituisci(atteso.err, r.inv.argomenti.at(0), file);
  return atteso;
}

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
