// The manual pages against the programs they describe. Every message that a
// page lists under DIAGNOSTICA is, with its exit status, what some row of the
// program's table (tabelle/) expects it to print, or what it prints when one
// of its allocations fails, and every such message is in its page; the
// statuses of STATO DI USCITA are those of the messages and 0; each
// transcript of ESEMPI is what the programs print on the shipped examples.
// A page that drifts from its program by one character fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "file_temporaneo.hpp"
#include "pagina.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"
#include "trascrizione.hpp"

namespace {

namespace fs = std::filesystem;

// A program with a page, and the column of its table that holds what it
// prints.
struct Programma {
  std::string nome;      // as installed: argv[0], and the name of its page
  std::string percorso;  // the built program
  const tabella::Tabella* tabella;
  bool secondo;  // the table's second column
};

void PrintTo(const Programma* p, std::ostream* os) { *os << p->nome; }

const std::vector<std::string> SEZIONI = {
    "NOME",        "SINTASSI", "DESCRIZIONE",  "FORMATO DEL FILE", "USCITA", "STATO DI USCITA",
    "DIAGNOSTICA", "ESEMPI",   "VEDERE ANCHE",
};

const std::vector<Programma>& Programmi() {
  static const std::vector<Programma> programmi = {
      {"orvelo-sol", PROGRAMMA_ORVELO_SOL, &tabella::Orvelo(), false},
      {"orvelo-disegna", PROGRAMMA_ORVELO_DISEGNA, &tabella::Orvelo(), true},
      {"trabelle-sol", PROGRAMMA_TRABELLE_SOL, &tabella::Trabelle(), false},
      {"mirtalo-sol", PROGRAMMA_MIRTALO_SOL, &tabella::Mirtalo(), false},
      {"mirtalo", PROGRAMMA_MIRTALO, &tabella::Mirtalo(), true},
  };
  return programmi;
}

// What the program's rows expect of it.
std::vector<std::pair<const tabella::Riga*, const prova::Atteso*>> Righe(const Programma& p) {
  std::vector<std::pair<const tabella::Riga*, const prova::Atteso*>> righe;
  for (const tabella::Voce& c : tabella::Casi(*p.tabella, p.secondo)) righe.emplace_back(c.riga, c.atteso);
  return righe;
}

std::vector<const Programma*> Indirizzi() {
  std::vector<const Programma*> indirizzi;
  for (const Programma& p : Programmi()) indirizzi.push_back(&p);
  return indirizzi;
}

pagina::Pagina PaginaDi(const Programma& p) {
  return pagina::Leggi(std::string(CARTELLA_PAGINE) + "/" + p.nome + ".1");
}

// Sets environment variables for the programs that the test starts, and puts
// back what was there before.
class Ambiente {
 public:
  explicit Ambiente(const std::vector<std::pair<std::string, std::string>>& valori) {
    for (const auto& [nome, valore] : valori) {
      const char* prima = std::getenv(nome.c_str());
      prima_.emplace_back(nome, prima == nullptr ? std::nullopt : std::optional<std::string>(prima));
      ::setenv(nome.c_str(), valore.c_str(), 1);
    }
  }
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;
  ~Ambiente() {
    for (const auto& [nome, valore] : prima_) {
      if (valore) {
        ::setenv(nome.c_str(), valore->c_str(), 1);
      } else {
        ::unsetenv(nome.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> prima_;
};

// The variables that load the allocation seam into the program, with `altre`.
std::vector<std::pair<std::string, std::string>> ConLibreria(std::vector<std::pair<std::string, std::string>> altre) {
  // Under AddressSanitizer the seam is loaded before the sanitizer's own
  // library, which it would otherwise refuse.
  const char* asan = std::getenv("ASAN_OPTIONS");
  altre.emplace_back("ASAN_OPTIONS",
                     std::string(asan == nullptr ? "" : std::string(asan) + ":") + "verify_asan_link_order=0");
  altre.emplace_back("LD_PRELOAD", LIBRERIA_ALLOCAZIONE_FALLITA);
  return altre;
}

// The page's messages that `err` is, a placeholder standing for any value:
// each must have `status`, and is marked as provoked.
void NellaPagina(const pagina::Pagina& pg, const std::string& err, int status, std::set<std::size_t>& provocati) {
  bool trovato = false;
  for (std::size_t i = 0; i < pg.diagnostiche.size(); ++i) {
    const pagina::Diagnostica& d = pg.diagnostiche[i];
    if (!d.Corrisponde(err)) continue;
    trovato = true;
    provocati.insert(i);
    EXPECT_EQ(status, d.stato) << d.Testo();
  }
  EXPECT_TRUE(trovato) << "un messaggio che la pagina non elenca, con stato " << status << ":\n" << err;
}

constexpr long MASSIMO_ALLOCAZIONI = 10000;

// Runs the invocation once for each allocation that it makes, with that
// allocation failing: a run that still ends with 0 has done without what it
// asked for, and prints what the run without failures prints.
void OgniAllocazione(const Programma& p, const pagina::Pagina& pg, const tabella::Riga& r,
                     std::set<std::size_t>& provocati) {
  const prova::Corsa normale = prova::Avvia(p.percorso, p.nome, r.inv);
  ASSERT_EQ(normale.status, 0) << normale.err;
  const prova::FileTemporaneo segnale("");
  for (long k = 0; k < MASSIMO_ALLOCAZIONI; ++k) {
    fs::remove(segnale.nome());
    prova::Corsa e;
    {
      const Ambiente ambiente(
          ConLibreria({{"PROVA_ALLOCAZIONE", std::to_string(k)}, {"PROVA_SEGNALE", segnale.nome()}}));
      e = prova::Avvia(p.percorso, p.nome, r.inv);
    }
    if (!fs::exists(segnale.nome())) {
      EXPECT_GT(k, 0) << "nessuna allocazione";
      return;
    }
    SCOPED_TRACE("allocazione " + std::to_string(k));
    if (e.status == 0) {
      EXPECT_EQ(e.out, normale.out);
      EXPECT_EQ(e.err, "");
    } else {
      EXPECT_EQ(e.out, "");
      NellaPagina(pg, e.err, e.status, provocati);
    }
  }
  ADD_FAILURE() << "più di " << MASSIMO_ALLOCAZIONI << " allocazioni";
}

class Manuale : public testing::TestWithParam<const Programma*> {};

TEST_P(Manuale, HaLeSezioniInOrdine) { EXPECT_EQ(PaginaDi(*GetParam()).sezioni, SEZIONI); }

// Whatever the table's rows expect the program to print on standard error
// is in the page with its status, and so is whatever its allocations make it
// print when they fail; every message of the page is one of those. The rows
// are held against the program by the end-to-end tests.
TEST_P(Manuale, DiagnosticheComeIlProgramma) {
  const Programma& p = *GetParam();
  const pagina::Pagina pg = PaginaDi(p);
  ASSERT_FALSE(pg.diagnostiche.empty());
  std::set<std::size_t> provocati;
  for (const auto& [riga, atteso] : Righe(p)) {
    SCOPED_TRACE(riga->nome);
    if (atteso->status == 0) continue;
    // The page writes the usage text with the program's own name, and says
    // that it begins with the name the program was invoked by: the first
    // word of the usage text's first line.
    std::string err = atteso->err;
    if (const std::size_t a = err.find('\n'); riga->inv.comando && err.starts_with(tabella::LINEA)) {
      const std::size_t b = err.find(' ', a + 1);
      if (b != std::string::npos) err.replace(a + 1, b - a - 1, p.nome);
    }
    NellaPagina(pg, err, atteso->status, provocati);
  }
  // Every row that names itself for it, whichever column runs it.
  for (const tabella::Riga& riga : p.tabella->righe) {
    if (!riga.allocazioni) continue;
    SCOPED_TRACE(riga.nome);
    OgniAllocazione(p, pg, riga, provocati);
  }
  for (std::size_t i = 0; i < pg.diagnostiche.size(); ++i) {
    EXPECT_TRUE(provocati.contains(i)) << "nessuna riga provoca il messaggio della pagina:\n"
                                       << pg.diagnostiche[i].Testo();
  }
}

// A run out of memory for real, row by row of every program.
struct Scarsita {
  const Programma* programma;
  const tabella::Scarsita* riga;
};

void PrintTo(const Scarsita& c, std::ostream* os) { *os << c.programma->nome << ", " << c.riga->nome; }

std::vector<Scarsita> Scarsite() {
  std::vector<Scarsita> righe;
  for (const Programma& p : Programmi()) {
    for (const tabella::Scarsita& r : p.tabella->scarsita) {
      if (!p.secondo || r.secondo) righe.push_back({&p, &r});
    }
  }
  return righe;
}

class SenzaMemoria : public testing::TestWithParam<Scarsita> {};

// It ends with one of the memory messages of the page, whichever: where
// several threads allocate at once, which of them fails first may vary from
// run to run.
TEST_P(SenzaMemoria, UnMessaggioDellaPagina) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer riserva più spazio di indirizzi di quanto il limite ne lasci";
#endif
  const Programma& p = *GetParam().programma;
  const tabella::Scarsita& r = *GetParam().riga;
  const pagina::Pagina pg = PaginaDi(p);
  std::set<std::string> memoria;
  for (const pagina::Diagnostica& d : pg.diagnostiche) {
    if (d.stato == 3) memoria.insert(d.Testo());
  }
  prova::Corsa e;
  {
    const Ambiente ambiente(ConLibreria({{"PROVA_MEMORIA", std::to_string(r.memoria)}}));
    e = prova::Avvia(p.percorso, p.nome, r.inv);
  }
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.status, 3);
  EXPECT_TRUE(memoria.contains(e.err)) << e.err;
}

std::string NomeScarsita(const testing::TestParamInfo<Scarsita>& info) {
  return prova::NomeDiTest(info.param.programma->nome + "_" + info.param.riga->nome);
}

INSTANTIATE_TEST_SUITE_P(Righe, SenzaMemoria, testing::ValuesIn(Scarsite()), NomeScarsita);

TEST_P(Manuale, StatiDiUscitaDeiMessaggi) {
  const pagina::Pagina pg = PaginaDi(*GetParam());
  std::multiset<int> elencati(pg.stati.begin(), pg.stati.end());
  std::multiset<int> attesi{0};
  for (const pagina::Diagnostica& d : pg.diagnostiche) {
    if (!attesi.contains(d.stato)) attesi.insert(d.stato);
  }
  EXPECT_EQ(elencati, attesi);
}

// What one command of an example prints: cat, or one of the programs, run on
// the shipped examples.
std::string Esegui(const std::string& comando) {
  prova::Programmi programmi;
  for (const Programma& p : Programmi()) programmi.emplace(p.nome, p.percorso);
  const std::optional<prova::Corsa> e = prova::EseguiComando(comando, CARTELLA_SORGENTI, programmi);
  if (!e) {
    ADD_FAILURE() << "un comando sconosciuto: " << comando;
    return "";
  }
  EXPECT_EQ(e->err, "") << comando;
  EXPECT_EQ(e->status, 0) << comando;
  return e->out;
}

TEST_P(Manuale, EsempiComeIlProgramma) {
  const pagina::Pagina pg = PaginaDi(*GetParam());
  ASSERT_FALSE(pg.esempi.empty());
  for (const std::string& esempio : pg.esempi) EXPECT_EQ(esempio, prova::Trascrizione(esempio, Esegui));
}

std::string NomeProgramma(const testing::TestParamInfo<const Programma*>& programma) {
  return prova::NomeDiTest(programma.param->nome);
}

INSTANTIATE_TEST_SUITE_P(Pagine, Manuale, testing::ValuesIn(Indirizzi()), NomeProgramma);

// A program installed without a table here would have a page that no test reads.
TEST(Manuali, OgniProgrammaInstallatoHaLaSuaTabella) {
  std::vector<std::string> installati;
  std::istringstream elenco(PROGRAMMI_INSTALLATI);
  for (std::string nome; elenco >> nome;) installati.push_back(nome);
  std::vector<std::string> tabelle;
  for (const Programma& p : Programmi()) tabelle.push_back(p.nome);
  std::ranges::sort(installati);
  std::ranges::sort(tabelle);
  EXPECT_EQ(installati, tabelle);
}

}  // namespace
