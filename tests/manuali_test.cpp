// The manual pages against the programs they describe. Every message that a
// page lists under DIAGNOSTICA is, with its exit status, what the built
// program prints for some invocation in the tables below, and whatever those
// invocations make the program print on standard error is in its page; the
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

namespace {

namespace fs = std::filesystem;
using prova::Invocazione;
using prova::UscitaStandard;

// An invocation that makes the program print a diagnostic, and what stands in
// the message for each placeholder of the page.
struct Provocazione {
  std::string nome;
  Invocazione inv;
  std::map<std::string, std::string> valori;
};

// An invocation run with `memoria` bytes of address space beyond what the
// program has mapped when it starts: it runs out of memory for real.
struct Scarsita {
  std::string nome;
  Invocazione inv;
  long memoria = 0;
};

struct Programma {
  std::string nome;      // as installed: argv[0], and the name of its page
  std::string percorso;  // the built program
  std::vector<Provocazione> provocazioni;
  // Each is run once for every allocation that it makes, with that one
  // failing. Names longer than a short string so that copying them
  // allocates too.
  std::vector<Provocazione> allocazioni;
  std::vector<Scarsita> scarsita;
};

void PrintTo(const Programma* p, std::ostream* os) { *os << p->nome; }

const std::vector<std::string> SEZIONI = {
    "NOME",        "SINTASSI", "DESCRIZIONE",  "FORMATO DEL FILE", "USCITA", "STATO DI USCITA",
    "DIAGNOSTICA", "ESEMPI",   "VEDERE ANCHE",
};

const std::string LUNGO(256, 'n');

Invocazione ConFile(const std::string& nome, const std::string& contenuto) {
  return {.argomenti = {nome}, .file = {{nome, contenuto}}};
}

Invocazione ConFile(const std::string& nome1, const std::string& contenuto1, const std::string& nome2,
                    const std::string& contenuto2) {
  return {.argomenti = {nome1, nome2}, .file = {{nome1, contenuto1}, {nome2, contenuto2}}};
}

Invocazione Pieno(Invocazione inv) {
  inv.uscita = UscitaStandard::DispositivoPieno;
  return inv;
}

Invocazione Chiuso(Invocazione inv) {
  inv.uscita = UscitaStandard::Chiusa;
  return inv;
}

// A point file of n points, all at one place.
std::string Punti(std::size_t n) {
  std::string testo = std::to_string(n) + "\n";
  for (std::size_t i = 0; i < n; ++i) testo += "1 2\n";
  return testo;
}

std::string Copie(const std::string& testo, std::size_t volte) {
  std::string s;
  for (std::size_t i = 0; i < volte; ++i) s += testo;
  return s;
}

const std::map<std::string, std::string> PUNTI = {{"nomefile", "punti.txt"}};

// orvelo-sol and orvelo-disegna share the command line, the reader and the
// tour: the same invocations make them print the same messages.
std::vector<Provocazione> ProvocazioniPunti() {
  return {
      {"nessun argomento", {}, {}},
      {"due argomenti", {.argomenti = {"a", "b"}}, {}},
      {"nome troppo lungo", {.argomenti = {LUNGO}}, {}},
      {"file inesistente", {.argomenti = {"manca.txt"}}, {{"nomefile", "manca.txt"}}},
      {"cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}, {{"nomefile", "dir"}}},
      {"dispositivo pieno", Pieno(ConFile("p", "1 0 0")), {}},
      {"uscita chiusa", Chiuso(ConFile("p", "1 0 0")), {}},
      {"file vuoto", ConFile("punti.txt", ""), PUNTI},
      {"conteggio non numerico", ConFile("punti.txt", "tre\n0 0\n"), PUNTI},
      {"conteggio fuori intervallo", ConFile("punti.txt", "2147483648\n0 0\n"), PUNTI},
      {"conteggio zero", ConFile("punti.txt", "0\n"), PUNTI},
      {"conteggio negativo", ConFile("punti.txt", "-3\n0 0\n"), PUNTI},
      {"coppie mancanti", ConFile("punti.txt", "3\n0 0\n1 1\n"), {{"nomefile", "punti.txt"}, {"N", "3"}}},
      {"conteggio enorme", ConFile("punti.txt", "1000000000\n0 0\n"), {{"nomefile", "punti.txt"}, {"N", "1000000000"}}},
      {"coordinata decimale", ConFile("punti.txt", "3\n0 0\n1 1\n1.5 2\n"), {{"nomefile", "punti.txt"}, {"k", "3"}}},
      {"coordinata fuori intervallo",
       ConFile("punti.txt", "3\n0 0\n1 1\n3 2147483648\n"),
       {{"nomefile", "punti.txt"}, {"k", "3"}}},
  };
}

std::vector<Provocazione> AllocazioniPunti() {
  return {
      {"file regolare", ConFile("punti-del-percorso.txt", "3\n0 0\n3 4\n6 8\n"), {}},
      {"pipe", {.argomenti = {"/dev/stdin"}, .ingresso = "3\n0 0\n3 4\n6 8\n"}, {}},
  };
}

std::vector<Scarsita> ScarsitaPunti() {
  return {
      // More than a part: read on several threads, which may run
      // out of memory in any order.
      {"file grande", ConFile("punti.txt", Punti(2500000)), 16 << 20},
      {"pipe grande", {.argomenti = {"/dev/stdin"}, .ingresso = Punti(2500000)}, 16 << 20},
      // Loaded in full, then out of memory in the tour.
      {"percorso", ConFile("punti.txt", Punti(1000000)), 11 << 20},
  };
}

const std::vector<Programma>& Programmi() {
  static const std::vector<Programma> programmi = {
      {"orvelo-sol", PROGRAMMA_ORVELO_SOL, ProvocazioniPunti(), AllocazioniPunti(), ScarsitaPunti()},
      {"orvelo-disegna", PROGRAMMA_ORVELO_DISEGNA, ProvocazioniPunti(), AllocazioniPunti(), ScarsitaPunti()},
      {
          "trabelle-sol",
          PROGRAMMA_TRABELLE_SOL,
          {
              {"nessun argomento", {}, {}},
              {"un argomento", {.argomenti = {"b"}}, {}},
              {"tre argomenti", {.argomenti = {"a", "b", "c"}}, {}},
              {"primo nome troppo lungo", {.argomenti = {LUNGO, "q"}}, {}},
              {"secondo nome troppo lungo", {.argomenti = {"b", LUNGO}, .file = {{"b", "2"}}}, {}},
              {"entrambi inesistenti", {.argomenti = {"manca1", "manca2"}}, {{"nomefile", "manca1"}}},
              {"secondo inesistente", {.argomenti = {"b", "manca2"}, .file = {{"b", "2"}}}, {{"nomefile", "manca2"}}},
              {"cartella",
               {.argomenti = {"dir", "q"}, .file = {{"q", "4"}}, .cartelle = {"dir"}},
               {{"nomefile", "dir"}}},
              {"dispositivo pieno", Pieno(ConFile("b", "2", "q", "4")), {}},
              {"uscita chiusa", Chiuso(ConFile("b", "2", "q", "4")), {}},
              {"valore fuori intervallo", ConFile("b.txt", "1 2147483648", "q.txt", "1"), {{"nomefile", "b.txt"}}},
              {"valore sotto l'intervallo", ConFile("b.txt", "1", "q.txt", "-2147483649 1"), {{"nomefile", "q.txt"}}},
          },
          {
              {"due file",
               ConFile("prima-lista-di-basi.txt", "2 3 -2\n10 0\n", "seconda-lista-di-quadrati.txt",
                       "4 9 4\n100 1 0\n-4\n"),
               {}},
          },
          {
              {"lista lunga", ConFile("b.txt", Copie("7\n", 4000000), "q.txt", "49"), 8 << 20},
          },
      },
      {
          "mirtalo-sol",
          PROGRAMMA_MIRTALO_SOL,
          {
              {"nessun argomento", {}, {}},
              {"due argomenti", {.argomenti = {"a", "b"}}, {}},
              {"nome troppo lungo", {.argomenti = {LUNGO}}, {}},
              {"file inesistente", {.argomenti = {"manca.txt"}}, {{"nomefile", "manca.txt"}}},
              {"cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}, {{"nomefile", "dir"}}},
              {"dispositivo pieno", Pieno(ConFile("m", "A1-H8")), {}},
              {"uscita chiusa", Chiuso(ConFile("m", "A1-H8")), {}},
          },
          {
              {"un file di mosse", ConFile("mosse-della-partita.txt", "A1-H8 A1-A1 C1-A3\n"), {}},
          },
          {
              // Less than the read buffer.
              {"buffer di lettura", ConFile("m", "A1-H8"), 64 << 10},
          },
      },
      {
          "mirtalo",
          PROGRAMMA_MIRTALO,
          {
              {"nessun argomento", {}, {}},
              {"due argomenti", {.argomenti = {"a", "b"}}, {}},
              {"nome troppo lungo", {.argomenti = {LUNGO}}, {}},
              {"dispositivo pieno", Pieno(ConFile("m", "A1-H8")), {}},
              {"uscita chiusa", Chiuso(ConFile("m", "A1-H8")), {}},
          },
          {
              {"un file di mosse", ConFile("mosse-della-partita.txt", "A1-H8 A1-A1 C1-A3\n"), {}},
          },
          {},
      },
  };
  return programmi;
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

// The page's messages that are exactly what the program wrote on standard
// error, with the values of the row in their placeholders: each must have the
// status the program ended with, and is marked as provoked.
void Verifica(const pagina::Pagina& pg, const prova::Esecuzione& e, const std::map<std::string, std::string>& valori,
              std::set<std::size_t>& provocati) {
  EXPECT_EQ(e.out, "");
  bool trovato = false;
  for (std::size_t i = 0; i < pg.diagnostiche.size(); ++i) {
    const pagina::Diagnostica& d = pg.diagnostiche[i];
    if (d.Riempi(valori) != e.err) continue;
    trovato = true;
    provocati.insert(i);
    EXPECT_EQ(e.status, d.stato) << d.Testo();
  }
  EXPECT_TRUE(trovato) << "un messaggio che la pagina non elenca, con stato " << e.status << ":\n" << e.err;
}

constexpr long MASSIMO_ALLOCAZIONI = 10000;

// Runs the invocation once for each allocation that it makes, with that
// allocation failing: a run that still ends with 0 has done without what it
// asked for, and prints what the run without failures prints.
void OgniAllocazione(const Programma& p, const pagina::Pagina& pg, const Provocazione& r,
                     std::set<std::size_t>& provocati) {
  const prova::Esecuzione normale = prova::Lancia(p.percorso, p.nome, r.inv);
  ASSERT_EQ(normale.status, 0) << normale.err;
  const prova::FileTemporaneo segnale("");
  for (long k = 0; k < MASSIMO_ALLOCAZIONI; ++k) {
    fs::remove(segnale.nome());
    prova::Esecuzione e;
    {
      const Ambiente ambiente(
          ConLibreria({{"PROVA_ALLOCAZIONE", std::to_string(k)}, {"PROVA_SEGNALE", segnale.nome()}}));
      e = prova::Lancia(p.percorso, p.nome, r.inv);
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
      Verifica(pg, e, r.valori, provocati);
    }
  }
  ADD_FAILURE() << "più di " << MASSIMO_ALLOCAZIONI << " allocazioni";
}

class Manuale : public testing::TestWithParam<const Programma*> {};

TEST_P(Manuale, HaLeSezioniInOrdine) { EXPECT_EQ(PaginaDi(*GetParam()).sezioni, SEZIONI); }

// Whatever the invocations provoke is in the page with its status, and every
// message of the page is provoked by one of them.
TEST_P(Manuale, DiagnosticheComeIlProgramma) {
  const Programma& p = *GetParam();
  const pagina::Pagina pg = PaginaDi(p);
  ASSERT_FALSE(pg.diagnostiche.empty());
  std::set<std::size_t> provocati;
  for (const Provocazione& r : p.provocazioni) {
    SCOPED_TRACE(r.nome);
    const prova::Esecuzione e = prova::Lancia(p.percorso, p.nome, r.inv);
    ASSERT_NE(e.status, 0) << e.out;
    Verifica(pg, e, r.valori, provocati);
  }
  for (const Provocazione& r : p.allocazioni) {
    SCOPED_TRACE(r.nome);
    OgniAllocazione(p, pg, r, provocati);
  }
  for (std::size_t i = 0; i < pg.diagnostiche.size(); ++i) {
    EXPECT_TRUE(provocati.contains(i)) << "nessuna riga provoca il messaggio della pagina:\n"
                                       << pg.diagnostiche[i].Testo();
  }
}

// A run out of memory for real, row by row of every program.
struct Corsa {
  const Programma* programma;
  const Scarsita* riga;
};

void PrintTo(const Corsa& c, std::ostream* os) { *os << c.programma->nome << ", " << c.riga->nome; }

std::vector<Corsa> Corse() {
  std::vector<Corsa> corse;
  for (const Programma& p : Programmi()) {
    for (const Scarsita& r : p.scarsita) corse.push_back({&p, &r});
  }
  return corse;
}

class SenzaMemoria : public testing::TestWithParam<Corsa> {};

// It ends with one of the memory messages of the page, whichever: where
// several threads allocate at once, which of them fails first may vary from
// run to run.
TEST_P(SenzaMemoria, UnMessaggioDellaPagina) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer riserva più spazio di indirizzi di quanto il limite ne lasci";
#endif
  const Programma& p = *GetParam().programma;
  const Scarsita& r = *GetParam().riga;
  const pagina::Pagina pg = PaginaDi(p);
  std::set<std::string> memoria;
  for (const pagina::Diagnostica& d : pg.diagnostiche) {
    if (d.stato == 3) memoria.insert(d.Testo());
  }
  prova::Esecuzione e;
  {
    const Ambiente ambiente(ConLibreria({{"PROVA_MEMORIA", std::to_string(r.memoria)}}));
    e = prova::Lancia(p.percorso, p.nome, r.inv);
  }
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.status, 3);
  EXPECT_TRUE(memoria.contains(e.err)) << e.err;
}

std::string NomeCorsa(const testing::TestParamInfo<Corsa>& corsa) {
  std::string nome = corsa.param.programma->nome + "_" + corsa.param.riga->nome;
  std::ranges::replace_if(
      nome, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return nome;
}

INSTANTIATE_TEST_SUITE_P(Righe, SenzaMemoria, testing::ValuesIn(Corse()), NomeCorsa);

TEST_P(Manuale, StatiDiUscitaDeiMessaggi) {
  const pagina::Pagina pg = PaginaDi(*GetParam());
  std::multiset<int> elencati(pg.stati.begin(), pg.stati.end());
  std::multiset<int> attesi{0};
  for (const pagina::Diagnostica& d : pg.diagnostiche) {
    if (!attesi.contains(d.stato)) attesi.insert(d.stato);
  }
  EXPECT_EQ(elencati, attesi);
}

std::string LeggiFile(const fs::path& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  EXPECT_TRUE(f) << percorso;
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// What one command of an example prints: cat, or one of the programs, run on
// the shipped examples.
std::string Esegui(const std::string& comando) {
  std::istringstream parole(comando);
  std::string nome;
  parole >> nome;
  std::vector<std::string> argomenti{std::istream_iterator<std::string>(parole), std::istream_iterator<std::string>()};
  for (std::string& a : argomenti) {
    if (a.starts_with("examples/")) a = std::string(CARTELLA_SORGENTI) + "/" + a;
  }
  if (nome == "cat") {
    std::string testo;
    for (const std::string& a : argomenti) testo += LeggiFile(a);
    return testo;
  }
  const auto programma = std::ranges::find(Programmi(), nome, &Programma::nome);
  if (programma == Programmi().end()) {
    ADD_FAILURE() << "un comando sconosciuto: " << comando;
    return "";
  }
  const prova::Esecuzione e = prova::Lancia(programma->percorso, nome, {.argomenti = argomenti});
  EXPECT_EQ(e.err, "") << comando;
  EXPECT_EQ(e.status, 0) << comando;
  return e.out;
}

// The transcript of the commands that the example shows, as they run now:
// each command after its prompt "$ ", then what it prints; after an output
// that does not end a line, the next prompt follows on the same line, and a
// last one closes the example.
std::string Trascrizione(const std::string& esempio) {
  std::string trascrizione;
  std::string uscita;
  while (esempio.compare(trascrizione.size(), 2, "$ ") == 0) {
    const std::size_t inizio = trascrizione.size() + 2;
    const std::size_t fine = esempio.find('\n', inizio);
    if (fine == std::string::npos) break;
    const std::string comando = esempio.substr(inizio, fine - inizio);
    uscita = Esegui(comando);
    trascrizione += "$ " + comando + "\n" + uscita;
  }
  if (!uscita.empty() && !uscita.ends_with('\n')) trascrizione += "$\n";
  return trascrizione;
}

TEST_P(Manuale, EsempiComeIlProgramma) {
  const pagina::Pagina pg = PaginaDi(*GetParam());
  ASSERT_FALSE(pg.esempi.empty());
  for (const std::string& esempio : pg.esempi) EXPECT_EQ(esempio, Trascrizione(esempio));
}

std::string NomeProgramma(const testing::TestParamInfo<const Programma*>& programma) {
  std::string nome = programma.param->nome;
  std::ranges::replace(nome, '-', '_');
  return nome;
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
