// The same bytes from a regular file, a FIFO and a pipe (/dev/stdin) give
// the same output, message and status, for every reader: a regular file is
// read in parts on several threads, the others in one pass. The rows are
// those of each program's table that name a file to send these ways; the
// table's own run is the regular file's, and here the same row runs with
// that file as a FIFO and through a pipe, where the messages name
// /dev/stdin.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

enum class Via { Fifo, Tubo };

struct Riga {
  const char* programma;
  const char* invocato;
  const tabella::Riga* riga;
};

void PrintTo(const Riga& r, std::ostream* os) { *os << r.invocato << ", " << r.riga->nome; }

std::vector<Riga> Righe() {
  std::vector<Riga> righe;
  const auto aggiungi = [&](const char* programma, const char* invocato, const tabella::Tabella& t) {
    for (const tabella::Riga& r : t.righe) {
      if (!r.vie.empty()) righe.push_back({programma, invocato, &r});
    }
  };
  aggiungi(PROGRAMMA_ORVELO_SOL, "orvelo-sol", tabella::Orvelo());
  aggiungi(PROGRAMMA_TRABELLE_SOL, "trabelle-sol", tabella::Trabelle());
  aggiungi(PROGRAMMA_MIRTALO_SOL, "mirtalo-sol", tabella::Mirtalo());
  return righe;
}

class Ingressi : public testing::TestWithParam<std::tuple<Riga, Via>> {};

TEST_P(Ingressi, StessiByteStessoEsito) {
  const auto& [r, via] = GetParam();
  const tabella::Riga& riga = *r.riga;
  prova::Invocazione inv = riga.inv;
  prova::Atteso atteso = riga.primo;
  const auto file = std::ranges::find(inv.file, riga.vie, &std::pair<std::string, std::string>::first);
  ASSERT_NE(file, inv.file.end()) << "la riga non ha il file " << riga.vie;
  const std::string contenuto = file->second;
  inv.file.erase(file);
  switch (via) {
    case Via::Fifo:
      inv.fifo.emplace_back(riga.vie, contenuto);
      break;
    case Via::Tubo:
      for (auto& a : inv.argomenti) a = prova::Sostituisci(a, riga.vie, "/dev/stdin");
      inv.ingresso = contenuto;
      atteso.err = prova::Sostituisci(atteso.err, riga.vie, "/dev/stdin");
      break;
  }
  prova::EsegueCome(r.programma, r.invocato, inv, atteso);
}

std::string NomeRiga(const testing::TestParamInfo<std::tuple<Riga, Via>>& info) {
  const auto& [r, via] = info.param;
  return prova::NomeDiTest(std::string(r.invocato) + "_" + r.riga->nome + (via == Via::Fifo ? "_fifo" : "_tubo"));
}

INSTANTIATE_TEST_SUITE_P(Tabella, Ingressi,
                         testing::Combine(testing::ValuesIn(Righe()), testing::Values(Via::Fifo, Via::Tubo)), NomeRiga);

}  // namespace
