// The exercise's checker in-process: how a run is judged and shown, its
// command line, its case table, and the runner that starts, watches, kills
// and reaps the programs.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "cartella_temporanea.hpp"
#include "casi.hpp"
#include "common.hpp"
#include "esecuzione.hpp"
#include "giudizio.hpp"
#include "richiesta.hpp"
#include "riduzione.hpp"

namespace {

using namespace comune;

using namespace std::string_literals;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using verifica::Esecuzione;
using verifica::Fine;

// ---- The report, byte for byte ----

TEST(ConteggioRiportato, SoloIlResocontoEsatto) {
  const struct {
    std::string out;
    std::optional<std::int64_t> conteggio;
  } righe[] = {
      {"\n\n Le mosse valide sono: 0", 0},
      {"\n\n Le mosse valide sono: 12", 12},
      {"\n\n Le mosse valide sono: 3000000000", 3000000000},
      {"\n\n Le mosse valide sono: 9223372036854775807", 9223372036854775807},
      // A learner's routine can return a negative count: it is still a count.
      {"\n\n Le mosse valide sono: -1", -1},
      // A line break after the report, as printf("...\n") would leave.
      {"\n\n Le mosse valide sono: 3\n", std::nullopt},
      {"\n\n Le mosse valide sono: 3 ", std::nullopt},
      // A stray line before it.
      {"letto\n\n\n Le mosse valide sono: 3", std::nullopt},
      {"\n Le mosse valide sono: 3", std::nullopt},
      {"\n\nLe mosse valide sono: 3", std::nullopt},
      {"\n\n Le mosse valide sono:  3", std::nullopt},
      {"\n\n le mosse valide sono: 3", std::nullopt},
      // Digits that the frame never prints for any count.
      {"\n\n Le mosse valide sono: 03", std::nullopt},
      {"\n\n Le mosse valide sono: +3", std::nullopt},
      {"\n\n Le mosse valide sono: -0", std::nullopt},
      {"\n\n Le mosse valide sono: 99999999999999999999", std::nullopt},
      {"\n\n Le mosse valide sono: ", std::nullopt},
      {"\n\n Le mosse valide sono: -", std::nullopt},
      {"3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(verifica::Leggibile(r.out));
    EXPECT_EQ(verifica::ConteggioRiportato(r.out), r.conteggio);
  }
}

// ---- What a line shows of a text ----

TEST(Leggibile, UnaRigaTraVirgolette) {
  const std::string duecento(200, 'a');
  const struct {
    std::string testo;
    std::uint64_t totale;
    std::string atteso;
  } righe[] = {
      {"", 0, R"("")"},
      {"A1-H8\n", 6, R"("A1-H8\n")"},
      {"\t\r\v\f\"\\", 6, R"("\t\r\v\f\"\\")"},
      // Other control bytes, DEL and bytes from 128 upward in hexadecimal.
      {"\0\x01\x1F\x7F\x80\xC3\xA8 ~"s, 9, R"("\x00\x01\x1F\x7F\x80\xC3\xA8 ~")"},
      {duecento, 200, "\"" + duecento + "\""},
      {duecento + "b", 201, "\"" + duecento + "\" (i primi 200 di 201 byte)"},
      // Less kept than was written: the line says how much there was.
      {"abc", 70000, R"("abc" (i primi 3 di 70000 byte))"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.atteso);
    EXPECT_EQ(verifica::Leggibile(r.testo, r.totale), r.atteso);
  }
  EXPECT_EQ(verifica::Leggibile("x\n"), R"("x\n")");
}

// ---- A run judged against the expected count ----

Esecuzione Uscito(int codice, std::string out, std::string err = "") {
  Esecuzione e{Fine::Uscito, codice, std::move(out), std::move(err)};
  e.byteOut = e.out.size();
  e.byteErr = e.err.size();
  return e;
}

Esecuzione Finito(Fine fine, int codice, std::string out = "", std::string err = "") {
  Esecuzione e = Uscito(codice, std::move(out), std::move(err));
  e.fine = fine;
  return e;
}

Esecuzione Tagliato(std::string out, std::uint64_t byteOut) {
  Esecuzione e = Uscito(0, std::move(out));
  e.byteOut = byteOut;
  return e;
}

TEST(Giudica, ConteggioStampeEFine) {
  const struct {
    const char* nome;
    std::int64_t atteso;
    Esecuzione e;
    bool superato;
    std::string testo;
  } righe[] = {
      {"giusto", 3, Uscito(0, "\n\n Le mosse valide sono: 3"), true, "superato"},
      {"zero giusto", 0, Uscito(0, "\n\n Le mosse valide sono: 0"), true, "superato"},
      {"sbagliato", 3, Uscito(0, "\n\n Le mosse valide sono: 2"), false, "atteso 3, ottenuto 2"},
      {"negativo", 3, Uscito(0, "\n\n Le mosse valide sono: -1"), false, "atteso 3, ottenuto -1"},
      // The right count is not enough: the text must be the report alone.
      // The report among other text is told apart from no report at all.
      {"a capo finale", 3, Uscito(0, "\n\n Le mosse valide sono: 3\n"), false,
       R"(ha stampato altro oltre al resoconto; dopo: "\n")"},
      {"riga in piu", 3, Uscito(0, "mossa A1-H8\n\n\n Le mosse valide sono: 3"), false,
       R"(ha stampato altro oltre al resoconto; prima: "mossa A1-H8\n")"},
      {"prima e dopo", 3, Uscito(0, "inizio\n\n\n Le mosse valide sono: -12\nfine\x01"), false,
       R"(ha stampato altro oltre al resoconto; prima: "inizio\n"; dopo: "\nfine\x01")"},
      // The last of two reports is the report.
      {"due resoconti", 3, Uscito(0, "\n\n Le mosse valide sono: 1\n\n Le mosse valide sono: 2"), false,
       R"(ha stampato altro oltre al resoconto; prima: "\n\n Le mosse valide sono: 1")"},
      {"altro ed errore standard", 3, Uscito(0, "x\n\n Le mosse valide sono: 3", "y\n"), false,
       R"(ha stampato altro oltre al resoconto; prima: "x"; errore standard: "y\n")"},
      // Digits that the frame never prints are no report, wherever they are.
      {"zero iniziale dopo altro", 3, Uscito(0, "x\n\n Le mosse valide sono: 03"), false,
       R"(non ha stampato il resoconto; uscita standard: "x\n\n Le mosse valide sono: 03")"},
      {"solo le parole", 3, Uscito(0, "x\n\n Le mosse valide sono: \n"), false,
       R"(non ha stampato il resoconto; uscita standard: "x\n\n Le mosse valide sono: \n")"},
      {"errore standard", 3, Uscito(0, "\n\n Le mosse valide sono: 3", "letta A1-H8\n"), false,
       R"(ha scritto sull'errore standard: "letta A1-H8\n")"},
      {"solo errore standard", 0, Uscito(0, "", "debug"), false,
       R"(non ha stampato il resoconto; errore standard: "debug")"},
      {"nessuna stampa", 0, Uscito(0, ""), false, "non ha stampato nulla"},
      // Output past what was kept is not the report, even when what was kept is.
      {"uscita tagliata", 3, Tagliato("\n\n Le mosse valide sono: 3", 100000), false,
       R"(non ha stampato il resoconto; uscita standard: "\n\n Le mosse valide sono: 3" (i primi 26 di 100000 byte))"},
      {"stato", 0, Uscito(2, "", "Errore nell'apertura del file m.txt!\n"), false,
       R"(è uscito con lo stato 2; errore standard: "Errore nell'apertura del file m.txt!\n")"},
      // A status other than 0 fails the case even after the right report.
      {"stato dopo il resoconto", 0, Uscito(1, "\n\n Le mosse valide sono: 0"), false,
       R"(è uscito con lo stato 1; uscita standard: "\n\n Le mosse valide sono: 0")"},
      {"segnale", 0, Finito(Fine::Segnale, SIGSEGV), false,
       "si è interrotto per il segnale SIGSEGV; non ha stampato nulla"},
      {"segnale dopo una stampa", 0, Finito(Fine::Segnale, SIGABRT, "\n\n", "assert\n"), false,
       R"(si è interrotto per il segnale SIGABRT; uscita standard: "\n\n"; errore standard: "assert\n")"},
      {"tempo scaduto", 0, Finito(Fine::TempoScaduto, 0), false,
       "tempo scaduto: fermato dopo 300 ms; non ha stampato nulla"},
      // Killed at the limit after the report: still a run that did not end.
      {"tempo scaduto dopo il resoconto", 0, Finito(Fine::TempoScaduto, 0, "\n\n Le mosse valide sono: 0"), false,
       R"(tempo scaduto: fermato dopo 300 ms; uscita standard: "\n\n Le mosse valide sono: 0")"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.nome);
    const verifica::Giudizio g = verifica::Giudica(r.atteso, r.e, 300ms);
    EXPECT_EQ(g.superato, r.superato);
    EXPECT_EQ(g.testo, r.testo);
  }
}

// Only a wrong count carries the count, the one failure a file is cut for.
TEST(Giudica, IlConteggioSbagliato) {
  EXPECT_EQ(verifica::Giudica(3, Uscito(0, "\n\n Le mosse valide sono: 2"), 300ms).ottenuto, 2);
  EXPECT_EQ(verifica::Giudica(3, Uscito(0, "\n\n Le mosse valide sono: 3"), 300ms).ottenuto, std::nullopt);
  EXPECT_EQ(verifica::Giudica(3, Uscito(0, "\n\n Le mosse valide sono: 2\n"), 300ms).ottenuto, std::nullopt);
  EXPECT_EQ(verifica::Giudica(3, Uscito(1, "\n\n Le mosse valide sono: 2"), 300ms).ottenuto, std::nullopt);
  EXPECT_EQ(verifica::Giudica(3, Finito(Fine::Segnale, SIGSEGV, "\n\n Le mosse valide sono: 2"), 300ms).ottenuto,
            std::nullopt);
}

TEST(Riga, IlFileSoloPerUnCasoFallito) {
  const verifica::Caso caso{"una-mossa", "una sola mossa", "A1-H8\n"};
  EXPECT_EQ(verifica::Riga(caso, {true, "superato", std::nullopt}), "una-mossa (una sola mossa): superato\n");
  EXPECT_EQ(verifica::Riga(caso, {false, "atteso 1, ottenuto 0", 0}),
            "una-mossa (una sola mossa): atteso 1, ottenuto 0; file: \"A1-H8\\n\"\n");
}

TEST(RigaRidotta, ParoleConteggiEFile) {
  const struct {
    std::string testo;
    bool interrotta;
    std::string riga;
  } righe[] = {
      {"\3001-\3012\n", false,
       "  ridotto a 1 parola, \"\\xC01-\\xC12\": atteso 1, ottenuto 0; file: \"\\xC01-\\xC12\\n\"\n"},
      // The word without the whitespace around it.
      {"\r A1\0H8\t\n"s, false,
       "  ridotto a 1 parola, \"A1\\x00H8\": atteso 1, ottenuto 0; file: \"\\r A1\\x00H8\\t\\n\"\n"},
      {"C3-B2\nA1-B", false, "  ridotto a 2 parole: atteso 1, ottenuto 0; file: \"C3-B2\\nA1-B\"\n"},
      {"\n", false, "  ridotto a nessuna parola: atteso 1, ottenuto 0; file: \"\\n\"\n"},
      {"A1-H8 B2-A1 C3", true,
       "  ridotto a 3 parole (la ricerca si è fermata dopo 30 s): atteso 1, ottenuto 0; file: \"A1-H8 B2-A1 C3\"\n"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.riga);
    EXPECT_EQ(verifica::RigaRidotta({r.testo, r.interrotta}, 1, 0), r.riga);
  }
}

TEST(Riepilogo, CasiSuperati) {
  EXPECT_EQ(verifica::Riepilogo(0, 12), "0 casi su 12 superati\n");
  EXPECT_EQ(verifica::Riepilogo(1, 12), "1 caso su 12 superato\n");
  EXPECT_EQ(verifica::Riepilogo(12, 12), "12 casi su 12 superati\n");
}

// ---- Cutting a failed case's file down ----

// A text's words with the whitespace after each, and the whitespace before
// the first on its own: the pieces that the cutting drops, split here again.
std::vector<std::string> PezziDi(const std::string& testo) {
  const auto spazio = [](char c) { return " \t\n\v\f\r"s.find(c) != std::string::npos; };
  std::vector<std::string> pezzi;
  for (std::size_t i = 0; i < testo.size();) {
    const std::size_t inizio = i;
    while (i < testo.size() && !spazio(testo[i])) ++i;
    while (i < testo.size() && spazio(testo[i])) ++i;
    pezzi.push_back(testo.substr(inizio, i - inizio));
  }
  return pezzi;
}

bool HaParola(std::string_view testo, const std::string& parola) {
  for (const std::string& p : PezziDi(std::string(testo))) {
    if (p.substr(0, p.find_first_of(" \t\n\v\f\r")) == parola) return true;
  }
  return false;
}

const auto MAI = std::chrono::steady_clock::time_point::max();

TEST(Riduci, UnaParolaFraMoltePerDimezzamenti) {
  std::string testo = verifica::MosseCasuali(3, 20000);
  // At the start of a word, so that the whitespace after it is its own.
  testo.insert(testo.find_first_not_of(" \t\n\v\f\r", testo.find(' ', testo.size() / 3)), "QQQQQ\v\n");
  std::size_t prove = 0;
  const verifica::Riduzione r = verifica::Riduci(
      testo,
      [&](std::string_view t) {
        ++prove;
        return HaParola(t, "QQQQQ");
      },
      MAI);
  EXPECT_EQ(r.testo, "QQQQQ\v\n");
  EXPECT_FALSE(r.interrotta);
  // About two tries per halving of 20000 words, not one per word.
  EXPECT_LE(prove, 40U);
}

TEST(Riduci, DueParoleLontane) {
  std::string testo = verifica::MosseCasuali(4, 5000);
  testo.insert(0, "AAAAA ");
  testo += "\nBBBBB";
  const verifica::Riduzione r = verifica::Riduci(
      testo, [](std::string_view t) { return HaParola(t, "AAAAA") && HaParola(t, "BBBBB"); }, MAI);
  EXPECT_EQ(r.testo, "AAAAA BBBBB");
}

// On random texts and random conditions, the result still holds the
// condition and no single piece of it can go.
TEST(Riduci, NessunPezzoSuperfluo) {
  for (std::uint32_t seme = 1; seme <= 40; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 g(seme);
    const std::string testo = (g() % 2 == 0 ? "\t " : "") + verifica::MosseCasuali(seme, 1 + g() % 400);
    // At least k words that start with the letter: k of them are left.
    const char lettera = "ABCDEFGH"[g() % 8];
    const std::size_t k = 1 + g() % 4;
    const auto condizione = [&](std::string_view t) {
      std::size_t n = 0;
      for (const std::string& p : PezziDi(std::string(t))) n += p.front() == lettera ? 1 : 0;
      return n >= k;
    };
    if (!condizione(testo)) continue;
    const verifica::Riduzione r = verifica::Riduci(testo, condizione, MAI);
    EXPECT_TRUE(condizione(r.testo));
    const std::vector<std::string> pezzi = PezziDi(r.testo);
    EXPECT_EQ(pezzi.size(), k);
    for (std::size_t i = 0; i < pezzi.size(); ++i) {
      std::string senza;
      for (std::size_t j = 0; j < pezzi.size(); ++j) senza += j == i ? "" : pezzi[j];
      EXPECT_FALSE(condizione(senza)) << i;
    }
    // Every piece comes from the text, in its order.
    std::size_t da = 0;
    for (const std::string& p : pezzi) {
      da = testo.find(p, da);
      ASSERT_NE(da, std::string::npos);
      da += p.size();
    }
  }
}

TEST(Riduci, SoloSpazi) {
  const verifica::Riduzione r = verifica::Riduci(
      "\n\r\n", [](std::string_view t) { return t.find('\n') != std::string_view::npos; }, MAI);
  EXPECT_EQ(r.testo, "\n\r\n");
}

// Past the deadline nothing is tried: the text comes back whole.
TEST(Riduci, ScadenzaPassata) {
  std::size_t prove = 0;
  const verifica::Riduzione r = verifica::Riduci(
      "A1-H8 B2-A1 C3-D4",
      [&](std::string_view) {
        ++prove;
        return true;
      },
      std::chrono::steady_clock::now() - 1s);
  EXPECT_EQ(r.testo, "A1-H8 B2-A1 C3-D4");
  EXPECT_TRUE(r.interrotta);
  EXPECT_EQ(prove, 0U);
}

TEST(Parole, SpaziDelLocaleC) {
  EXPECT_EQ(verifica::Parole(""), 0U);
  EXPECT_EQ(verifica::Parole(" \t\n\v\f\r"), 0U);
  EXPECT_EQ(verifica::Parole("A1-H8"), 1U);
  // NUL and bytes from 128 upward are part of a word.
  EXPECT_EQ(verifica::Parole(" A1\0H8 \xA0 x\ty\n"s), 4U);
}

// ---- The command line ----

const std::string ISTRUZIONI =
    "Uso: verifica-mirtalo soluzione esercizio [limite]\n"
    "  soluzione  il programma mirtalo-sol, che dà il conteggio atteso di ogni caso\n"
    "  esercizio  il programma mirtalo da verificare\n"
    "  limite     i millisecondi concessi all'esercizio per ogni caso (10000 se manca)\n";

TEST(LeggiRichiesta, ProgrammiELimite) {
  const verifica::Richiesta r = verifica::LeggiRichiesta(std::vector<const char*>{"verifica-mirtalo", "sol", "es"});
  EXPECT_EQ(r.soluzione, "sol");
  EXPECT_EQ(r.esercizio, "es");
  EXPECT_EQ(r.limite, 10000ms);
  EXPECT_EQ(verifica::LeggiRichiesta(std::vector<const char*>{"v", "sol", "es", "1"}).limite, 1ms);
  EXPECT_EQ(verifica::LeggiRichiesta(std::vector<const char*>{"v", "sol", "es", "3600000"}).limite, 3600000ms);
}

TEST(LeggiRichiesta, Rifiuti) {
  const std::string limite = "da 1 a 3600000 millisecondi)!\n";
  const struct {
    std::vector<const char*> argv;
    std::string messaggio;
  } righe[] = {
      {{"verifica-mirtalo"}, "Linea di comando errata!\n" + ISTRUZIONI},
      {{"verifica-mirtalo", "sol"}, "Linea di comando errata!\n" + ISTRUZIONI},
      {{"verifica-mirtalo", "sol", "es", "100", "x"}, "Linea di comando errata!\n" + ISTRUZIONI},
      // The invocation name is shown with its control characters escaped.
      {{"\x1b[31mv"},
       "Linea di comando errata!\n"
       "Uso: \\033[31mv soluzione esercizio [limite]\n"
       "  soluzione  il programma mirtalo-sol, che dà il conteggio atteso di ogni caso\n"
       "  esercizio  il programma mirtalo da verificare\n"
       "  limite     i millisecondi concessi all'esercizio per ogni caso (10000 se manca)\n"},
      {{"verifica-mirtalo", "sol", "es", "0"}, "Limite di tempo non valido: 0 (" + limite},
      {{"verifica-mirtalo", "sol", "es", "3600001"}, "Limite di tempo non valido: 3600001 (" + limite},
      {{"verifica-mirtalo", "sol", "es", "-5"}, "Limite di tempo non valido: -5 (" + limite},
      {{"verifica-mirtalo", "sol", "es", "2s"}, "Limite di tempo non valido: 2s (" + limite},
      {{"verifica-mirtalo", "sol", "es", ""}, "Limite di tempo non valido:  (" + limite},
      {{"verifica-mirtalo", "sol", "es", "99999999999999999999"},
       "Limite di tempo non valido: 99999999999999999999 (" + limite},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.argv.size() > 3 ? r.argv[3] : "argomenti");
    try {
      (void)verifica::LeggiRichiesta(r.argv);
      ADD_FAILURE() << "accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.status(), 2);
      EXPECT_EQ(f.message(), r.messaggio);
    }
  }
}

// ---- The case table ----

// The cases' names, descriptions and files are held, as literal text, by
// the checker's end-to-end rows (verifica_e2e.cpp): a renamed case or a
// changed description fails there, and so does a first case that is not
// empty or a large file that no longer spans 2363212 bytes.

TEST(MosseCasuali, DalSemeSoltanto) {
  const std::string a = verifica::MosseCasuali(7, 2000);
  EXPECT_EQ(a, verifica::MosseCasuali(7, 2000));
  EXPECT_NE(a, verifica::MosseCasuali(8, 2000));
  // Every kind of whitespace separates the tokens, and the file ends inside one.
  for (const char spazio : " \t\n\v\f\r"s) {
    SCOPED_TRACE(static_cast<int>(spazio));
    EXPECT_NE(a.find(spazio), std::string::npos);
  }
  EXPECT_EQ(" \t\n\v\f\r"s.find(a.back()), std::string::npos);
}

// ---- The runner ----

// A file of the scratch directory `dir`.
void ScriviIn(const prova::CartellaTemporanea& dir, const std::string& nome, const std::string& contenuto) {
  std::ofstream(dir.percorso() / nome, std::ios::binary) << contenuto;
}

std::size_t DescrittoriAperti() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// No child of this process is left, running or as a zombie.
void NessunFiglio() {
  int stato = 0;
  EXPECT_EQ(::waitpid(-1, &stato, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(Lancia, UscitaStatoECartella) {
  const prova::CartellaTemporanea dir;
  ScriviIn(dir, "m.txt", "A1-H8 C1-A3");
  // The name is relative: the program runs in the directory given.
  const Esecuzione e = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, {"m.txt"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Uscito);
  EXPECT_EQ(e.codice, 0);
  EXPECT_EQ(e.out, "\n\n Le mosse valide sono: 2");
  EXPECT_EQ(e.byteOut, 26U);
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.byteErr, 0U);

  const Esecuzione manca = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, {"manca.txt"}, dir.percorso(), 10s);
  EXPECT_EQ(manca.fine, Fine::Uscito);
  EXPECT_EQ(manca.codice, 2);
  EXPECT_EQ(manca.out, "");
  EXPECT_EQ(manca.err, "Errore nell'apertura del file manca.txt!\n");

  const Esecuzione linea = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, {}, dir.percorso(), 10s);
  EXPECT_EQ(linea.codice, 255);
  EXPECT_EQ(linea.err, "Linea di comando errata!\n");
  NessunFiglio();
}

TEST(Lancia, IngressoVuoto) {
  // Standard input is /dev/null: a program that reads it meets its end at
  // once instead of waiting for a terminal.
  const prova::CartellaTemporanea dir;
  const Esecuzione e = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, {"/dev/stdin"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Uscito);
  EXPECT_EQ(e.out, "\n\n Le mosse valide sono: 0");
}

TEST(Lancia, Segnale) {
  const prova::CartellaTemporanea dir;
  ScriviIn(dir, "m.txt", "A1-H8");
  const Esecuzione e = verifica::Lancia(PROGRAMMA_ESERCIZIO_SCHIANTO, {"m.txt"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Segnale);
  EXPECT_EQ(e.codice, SIGABRT);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.err, "mossa illeggibile!\n");
  NessunFiglio();
}

TEST(Lancia, OltreIlLimiteUccisoERaccolto) {
  const prova::CartellaTemporanea dir;
  ScriviIn(dir, "m.txt", "A1-H8");
  const std::size_t aperti = DescrittoriAperti();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Esecuzione e = verifica::Lancia(PROGRAMMA_ESERCIZIO_CICLO, {"m.txt"}, dir.percorso(), 50ms);
    EXPECT_EQ(e.fine, Fine::TempoScaduto);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err, "");
    NessunFiglio();
  }
  // Pipes and the process's descriptor are closed after every run.
  EXPECT_EQ(DescrittoriAperti(), aperti);
}

TEST(Lancia, UscitaOltreLaCattura) {
  // A program that prints more than is kept: the rest is counted, not stored.
  const prova::CartellaTemporanea dir;
  const Esecuzione e = verifica::Lancia("/usr/bin/head", {"-c", "1000000", "/dev/zero"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Uscito);
  EXPECT_EQ(e.codice, 0);
  EXPECT_EQ(e.out, std::string(65536, '\0'));
  EXPECT_EQ(e.byteOut, 1000000U);
}

TEST(Lancia, ProgrammaInesistente) {
  const prova::CartellaTemporanea dir;
  try {
    (void)verifica::Lancia("/nessuna/cartella/mirtalo", {"m.txt"}, dir.percorso(), 10s);
    ADD_FAILURE() << "started";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), 2);
    EXPECT_EQ(f.message(), "Impossibile avviare il programma /nessuna/cartella/mirtalo!\n");
  }
  NessunFiglio();
}

}  // namespace
