// The exercise's checker in-process: how a run is judged and shown, its
// command line and the limit its runs get, its case table, the folder where
// a failed case's files stay, and the runner that starts, watches, kills
// and reaps the programs. The cutting of a failed case's file is tested in
// verifica_riduzione_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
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

#include "cartella-temporanea.hpp"
#include "casi.hpp"
#include "common.hpp"
#include "esecuzione.hpp"
#include "giudizio.hpp"
#include "lasciati.hpp"
#include "richiesta.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

using namespace comune;

using namespace std::string_literals;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using verifica::CartellaTemporanea;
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
      {"stato", 0, Uscito(2, "", "m.txt non si apre\n"), false,
       R"(è uscito con lo stato 2; errore standard: "m.txt non si apre\n")"},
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
  EXPECT_EQ(verifica::Riga(caso, {true, "superato", std::nullopt}, ""), "una-mossa (una sola mossa): superato\n");
  EXPECT_EQ(verifica::Riga(caso, {false, "atteso 1, ottenuto 0", 0}, "casi/una-mossa.txt"),
            "una-mossa (una sola mossa): atteso 1, ottenuto 0; file casi/una-mossa.txt: \"A1-H8\\n\"\n");
}

TEST(RigaSeparazione, ParolaPosizioneEConteggi) {
  const struct {
    std::size_t parola;
    std::size_t byte;
    std::string mossa;
    std::int64_t atteso;
    std::int64_t ottenuto;
    std::string riga;
  } righe[] = {
      {1, 0, "A1-H8", 1, 0,
       "  i conteggi si separano alla parola 1 (dopo 0 byte): \"A1-H8\"; fino a questa atteso 1, ottenuto 0\n"},
      {604, 4095, "B3:D1", 99, 98,
       "  i conteggi si separano alla parola 604 (dopo 4095 byte): \"B3:D1\"; fino a questa atteso 99, ottenuto 98\n"},
      // The word as every other text of a line: escaped, and cut past 200 bytes.
      {2, 7, "A1\0H8"s, 0, 1,
       "  i conteggi si separano alla parola 2 (dopo 7 byte): \"A1\\x00H8\"; fino a questa atteso 0, ottenuto 1\n"},
      {3, 10, "A1-A1" + std::string(300, 'z'), 0, 1,
       "  i conteggi si separano alla parola 3 (dopo 10 byte): \"A1-A1" + std::string(195, 'z') +
           "\" (i primi 200 di 305 byte); fino a questa atteso 0, ottenuto 1\n"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.riga);
    EXPECT_EQ(verifica::RigaSeparazione({r.parola, r.byte, r.mossa}, {r.atteso, r.ottenuto}), r.riga);
  }
}

TEST(RigaRidotta, ParoleArrestoConteggiEFile) {
  using verifica::Arresto;
  const struct {
    std::string testo;
    Arresto arresto;
    std::string riga;
  } righe[] = {
      {"\3001-\3012\n", Arresto::Nessuno,
       "  ridotto a 1 parola, \"\\xC01-\\xC12\": atteso 1, ottenuto 0; file c/r.txt: \"\\xC01-\\xC12\\n\"\n"},
      // The word without the whitespace around it.
      {"\r A1\0H8\t\n"s, Arresto::Nessuno,
       "  ridotto a 1 parola, \"A1\\x00H8\": atteso 1, ottenuto 0; file c/r.txt: \"\\r A1\\x00H8\\t\\n\"\n"},
      {"C3-B2\nA1-B", Arresto::Nessuno, "  ridotto a 2 parole: atteso 1, ottenuto 0; file c/r.txt: \"C3-B2\\nA1-B\"\n"},
      {"\n", Arresto::Nessuno, "  ridotto a nessuna parola: atteso 1, ottenuto 0; file c/r.txt: \"\\n\"\n"},
      {"A1-H8 B2-A1 C3", Arresto::Tempo,
       "  ridotto a 3 parole (la ricerca si è fermata dopo 30 s): atteso 1, ottenuto 0; file c/r.txt: \"A1-H8 B2-A1 "
       "C3\"\n"},
      {"A1-H8 B2-A1", Arresto::Prove,
       "  ridotto a 2 parole (la ricerca si è fermata dopo 500 prove): atteso 1, ottenuto 0; file c/r.txt: \"A1-H8 "
       "B2-A1\"\n"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.riga);
    EXPECT_EQ(verifica::RigaRidotta(r.testo, r.arresto, {1, 0}, "c/r.txt"), r.riga);
  }
}

TEST(Riepilogo, CasiSuperati) {
  EXPECT_EQ(verifica::Riepilogo(0, 12), "0 casi su 12 superati\n");
  EXPECT_EQ(verifica::Riepilogo(1, 12), "1 caso su 12 superato\n");
  EXPECT_EQ(verifica::Riepilogo(12, 12), "12 casi su 12 superati\n");
}

// ---- The command line and the limit of each run ----

TEST(LeggiRichiesta, ProgrammiCartellaELimite) {
  const verifica::Richiesta r =
      verifica::LeggiRichiesta(std::vector<const char*>{"verifica-mirtalo", "sol", "es", "casi"});
  EXPECT_EQ(r.soluzione, "sol");
  EXPECT_EQ(r.esercizio, "es");
  EXPECT_EQ(r.cartella, "casi");
  EXPECT_EQ(r.limite, 10000ms);
  EXPECT_EQ(verifica::LeggiRichiesta(std::vector<const char*>{"v", "sol", "es", "/tmp/c", "1"}).limite, 1ms);
  EXPECT_EQ(verifica::LeggiRichiesta(std::vector<const char*>{"v", "sol", "es", "c", "3600000"}).limite, 3600000ms);
}

// Every command line of the checker's table is refused here, before the
// check starts, with the row's message and status.
TEST(LeggiRichiesta, RifiutiDellaTabella) {
  for (const tabella::Riga& r : tabella::Verifica().righe) {
    SCOPED_TRACE(r.nome);
    std::vector<const char*> argv{r.inv.comando ? r.inv.comando->c_str() : "verifica-mirtalo"};
    for (const std::string& a : r.inv.argomenti) argv.push_back(a.c_str());
    ASSERT_EQ(r.primo.out, "");
    try {
      (void)verifica::LeggiRichiesta(argv);
      ADD_FAILURE() << "accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.status(), r.primo.status);
      EXPECT_EQ(f.message(), r.primo.err);
    }
  }
}

TEST(Limite, UnDecimoDopoUnaScadenza) {
  const struct {
    std::chrono::milliseconds chiesto;
    std::chrono::milliseconds dopo;
  } righe[] = {
      {10000ms, 1000ms},
      {3600000ms, 360000ms},
      {1500ms, 150ms},
      // Never below a tenth of a second, nor above what was asked.
      {300ms, 100ms},
      {1000ms, 100ms},
      {100ms, 100ms},
      {50ms, 50ms},
      {1ms, 1ms},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.chiesto.count());
    verifica::Limite limite(r.chiesto);
    EXPECT_EQ(limite.Corrente(), r.chiesto);
    limite.Scaduto();
    EXPECT_EQ(limite.Corrente(), r.dopo);
    // A second run stopped at the shorter limit shortens it no further.
    limite.Scaduto();
    EXPECT_EQ(limite.Corrente(), r.dopo);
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

// ---- The folder of the failed cases ----

const std::vector<verifica::Caso> DUE_CASI = {{"uno", "il primo", "A1-H8\n"}, {"due", "il secondo", "B2-A1\n"}};

// A file of the scratch directory `dir`.
void ScriviIn(const fs::path& dir, const std::string& nome, const std::string& contenuto) {
  std::ofstream(dir / nome, std::ios::binary) << contenuto;
}

std::vector<std::string> FileIn(const fs::path& dir) {
  std::vector<std::string> nomi;
  for (const auto& f : fs::directory_iterator(dir)) nomi.push_back(f.path().filename().string());
  std::ranges::sort(nomi);
  return nomi;
}

TEST(Lasciati, LaCartellaEIFileDeiCasi) {
  const CartellaTemporanea dir("prova");
  // Made with the folders above it.
  const fs::path cartella = dir.percorso() / "build" / "casi-falliti";
  const verifica::Lasciati lasciati(cartella, DUE_CASI);
  EXPECT_TRUE(fs::is_directory(cartella));
  EXPECT_EQ(lasciati.Lascia(DUE_CASI[0], verifica::Lasciato::Caso, "A1-H8\n"), (cartella / "uno.txt").string());
  EXPECT_EQ(lasciati.Lascia(DUE_CASI[1], verifica::Lasciato::Ridotto, "B2\0"s),
            (cartella / "due-ridotto.txt").string());
  EXPECT_EQ(FileIn(cartella), (std::vector<std::string>{"due-ridotto.txt", "uno.txt"}));
  EXPECT_EQ(prova::LeggiFile(cartella / "uno.txt"), "A1-H8\n");
  EXPECT_EQ(prova::LeggiFile(cartella / "due-ridotto.txt"), "B2\0"s);
}

// A later check starts from a folder without any file of its cases, so
// that a case it passes leaves none behind; the learner's own files stay.
TEST(Lasciati, UnaNuovaVerificaTogliePrimaIFileDeiCasi) {
  const CartellaTemporanea dir("prova");
  for (const std::string nome : {"uno.txt", "uno-ridotto.txt", "due.txt", "due-ridotto.txt", "appunti.txt", "tre.txt",
                                 "uno-prova.txt", "uno.txt~"}) {
    ScriviIn(dir.percorso(), nome, "vecchio");
  }
  const verifica::Lasciati lasciati(dir.percorso(), DUE_CASI);
  EXPECT_EQ(FileIn(dir.percorso()), (std::vector<std::string>{"appunti.txt", "tre.txt", "uno-prova.txt", "uno.txt~"}));
}

TEST(Lasciati, CartellaImpossibile) {
  const CartellaTemporanea dir("prova");
  ScriviIn(dir.percorso(), "file", "");
  for (const fs::path& cartella : {dir.percorso() / "file", dir.percorso() / "file" / "sotto"}) {
    SCOPED_TRACE(cartella);
    try {
      const verifica::Lasciati lasciati(cartella, DUE_CASI);
      ADD_FAILURE() << "made";
    } catch (const Failure& f) {
      EXPECT_EQ(f.status(), 2);
      EXPECT_EQ(f.message(), "Impossibile creare la cartella " + cartella.string() + "!\n");
    }
  }
}

// The name the report shows cannot drive the terminal.
TEST(Lasciati, NomeConCaratteriDiControllo) {
  const CartellaTemporanea dir("prova");
  const verifica::Lasciati lasciati(dir.percorso() / "\x1b[2J", DUE_CASI);
  EXPECT_EQ(lasciati.Lascia(DUE_CASI[0], verifica::Lasciato::Caso, ""), dir.percorso().string() + "/\\033[2J/uno.txt");
}

// ---- The runner ----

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
  const CartellaTemporanea dir("prova");
  ScriviIn(dir.percorso(), "m.txt", "A1-H8 C1-A3");
  // The name is relative: the program runs in the directory given.
  const Esecuzione e = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, {"m.txt"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Uscito);
  EXPECT_EQ(e.codice, 0);
  EXPECT_EQ(e.out, "\n\n Le mosse valide sono: 2");
  EXPECT_EQ(e.byteOut, 26U);
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.byteErr, 0U);

  // What the move counter's table says of a missing file and of no argument.
  for (const char* nome : {"file inesistente", "nessun argomento"}) {
    SCOPED_TRACE(nome);
    const tabella::Riga& riga = tabella::RigaDi(tabella::Mirtalo(), nome);
    const Esecuzione f = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, riga.inv.argomenti, dir.percorso(), 10s);
    EXPECT_EQ(f.fine, Fine::Uscito);
    EXPECT_EQ(f.codice, riga.primo.status);
    EXPECT_EQ(f.out, riga.primo.out);
    EXPECT_EQ(f.err, riga.primo.err);
  }
  NessunFiglio();
}

TEST(Lancia, IngressoVuoto) {
  // Standard input is /dev/null: a program that reads it meets its end at
  // once instead of waiting for a terminal.
  const CartellaTemporanea dir("prova");
  const Esecuzione e = verifica::Lancia(PROGRAMMA_MIRTALO_SOL, {"/dev/stdin"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Uscito);
  EXPECT_EQ(e.out, "\n\n Le mosse valide sono: 0");
}

TEST(Lancia, Segnale) {
  const CartellaTemporanea dir("prova");
  ScriviIn(dir.percorso(), "m.txt", "A1-H8");
  const Esecuzione e = verifica::Lancia(PROGRAMMA_ESERCIZIO_SCHIANTO, {"m.txt"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Segnale);
  EXPECT_EQ(e.codice, SIGABRT);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.err, "mossa illeggibile!\n");
  NessunFiglio();
}

TEST(Lancia, OltreIlLimiteUccisoERaccolto) {
  const CartellaTemporanea dir("prova");
  ScriviIn(dir.percorso(), "m.txt", "A1-H8");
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
  const CartellaTemporanea dir("prova");
  const Esecuzione e = verifica::Lancia("/usr/bin/head", {"-c", "1000000", "/dev/zero"}, dir.percorso(), 10s);
  EXPECT_EQ(e.fine, Fine::Uscito);
  EXPECT_EQ(e.codice, 0);
  EXPECT_EQ(e.out, std::string(65536, '\0'));
  EXPECT_EQ(e.byteOut, 1000000U);
}

TEST(Lancia, ProgrammaInesistente) {
  const CartellaTemporanea dir("prova");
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
