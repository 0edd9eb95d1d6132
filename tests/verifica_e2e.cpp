// The exercise's checker as a learner runs it: against the shipped exercise
// build, against the frame with the solution's own routine, against
// routines that crash, never end, print text of their own or end the
// program themselves, and against routines that count wrong, each on one
// rule of the move format. Each row says, literally, what every case's
// line must end with and, for a wrong count, the line under it with the
// smallest file found; then the summary line and the exit status.
// CASI holds every case's name, description and file as the learner reads
// them on the checker's lines: the one copy of that text in the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "casi.hpp"
#include "processo.hpp"
#include "testi.hpp"

namespace {

namespace fs = std::filesystem;

// Each case's line up to its outcome, and its file as a failed case's line
// shows it, in the table's order.
struct CasoAtteso {
  std::string testa;
  std::string file;
};

const CasoAtteso CASI[] = {
    {"vuoto (un file vuoto: nessuna mossa)", R"("")"},
    {"una-mossa (una sola mossa valida, da A1 a H8)", R"("A1-H8\n")"},
    {"passo-zero (mosse di 0 caselle, che restano dove sono: mai valide)", R"("A1-A1\nD4-D4\nH8-H8\n")"},
    {"passo-uno (mosse di 1 casella nelle quattro direzioni diagonali)",
     R"("D4-E5\nD4-E3\nD4-C3\nD4-C5\nA1-B2\nH8-G7\n")"},
    {"passo-sette (mosse di 7 caselle, da un angolo all'angolo opposto e ritorno)",
     R"("A1-H8\nH8-A1\nA8-H1\nH1-A8\n")"},
    {"passo-otto (mosse di 8 e di 9 caselle, oltre il limite di 7: mai valide, accanto a mosse di 7 che valgono)",
     R"("@0-H8\nA1-H8\nI9-A1\nH8-A1\n@9-H1\nA8-H1\nI0-A8\nH1-A8\n?/-H8\n")"},
    {"fuori-scacchiera (destinazioni oltre il bordo, che non valgono, e partenze oltre il bordo, che valgono)",
     R"("H8-I9\nA1-@0\nB7-D9\n@0-H8\nI1-H2\nA0-B1\n")"},
    {"non-diagonale (mosse lungo una riga, lungo una colonna o con passi diversi: mai valide)",
     R"("A1-A8\nA1-H1\nB1-C3\nD4-F5\nA1-B3\n")"},
    {"maiuscole-minuscole (colonne minuscole, lette come numeri fuori dalla scacchiera: la a vale 33)",
     R"("a1-b2\nh8-a1\nA1-b2\nd4-E5\nB2-A1\n")"},
    {"byte-alti (byte da 0x80 in su, letti come caratteri con segno: colonne e righe negative, come prima della A e "
     "dell'1)",
     R"("\xC01-\xC12\n\xC12-\xC01\nA\xC0-B\xC1\nA1-H8\xE9\n")"},
    {"byte-nul (il byte NUL è un carattere come gli altri: dentro una parola e fra due mosse non separa)",
     R"("A1\x00H8\nA1-H8\x00B2-C3\x00D4-E5\n")"},
    {"parole-corte (parole di meno di cinque caratteri, che non sono mosse)",
     R"("B2-A1\nC3\nA\nA1-\nD4-E\nC3-B2\nA1-B\nE5-D")"},
    {"parole-lunghe (parole di più di cinque caratteri: conta solo l'inizio, per lunga che sia la parola)",
     R"("A1-H8+\nC1-A3!!\nA1-A1abcdC1-A3\nB2-A1)" + std::string(165, 'z') + R"(" (i primi 200 di 2344 byte))"},
    {"separatori (ogni genere di spazio fra le mosse: spazio, tabulazione, a capo, tabulazione verticale, "
     "avanzamento di pagina, ritorno carrello)",
     R"("A1-H8 C1-A3\tB2-A1\nD4-E5\vD4-C3\fH8-A1\rG7-F6\r\n \t\v\fE5-D4")"},
    {"ritorno-carrello (ritorni carrello, da soli o prima di un a capo: separano le mosse come ogni altro spazio)",
     R"("A1-H8\r\nB2-A1\rC3-D4\r\n\r\nE\rF6-G7")"},
    // The large file's first bytes: the same on every machine, from its seed;
    // its size spans many of the solution's 128 KiB reads.
    {"casuale-grande (un file grande di mosse casuali, valide e non, tratte da un seme fisso)",
     R"("E6xJ1\nE5xa5 H1:A8 H6-a7\nBH B4xI; A7xh8 \vC1:E1\fa6:f1\t\fC7:D6\n C7xB7\v E3:@7IADGG\vH9xO2\tH5-C0\t\vA6xB2\r )"
     R"(a6xe: H8xh5@Fa\r\nF8-M?\nB1-C1\rB9-H4 \fE9-F1\fD1:G6\v\nH5-M0\r H1-L-\t\rD7-B9\vD3-a5\rG4:C9\f\vD1:J7 H4:P,\n )"
     R"(@5x;:\t\nF" (i primi 200 di 2363212 byte))"},
};

const std::string SUPERATO = "superato";
const std::string RESOCONTO = "\n\n Le mosse valide sono: ";

// The solution build's count on each case's file.
std::vector<std::int64_t> Attesi(const std::vector<verifica::Caso>& casi) {
  std::vector<std::int64_t> attesi;
  for (const verifica::Caso& c : casi) {
    const prova::Corsa e =
        prova::Avvia(PROGRAMMA_MIRTALO_SOL, "mirtalo-sol", {.argomenti = {"m"}, .file = {{"m", c.contenuto}}});
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out.substr(0, RESOCONTO.size()), RESOCONTO);
    attesi.push_back(std::stoll(e.out.substr(RESOCONTO.size())));
  }
  return attesi;
}

// What a case's line says after its head, and for a case whose count is
// wrong, the line under it with the smallest file found.
struct Esito {
  std::string testo;
  std::optional<std::string> ridotto;
};

struct Fallito {
  std::string caso;
  std::string testo;
  std::optional<std::string> ridotto;
};

using Esiti = std::function<Esito(const verifica::Caso&)>;

struct Riga {
  std::string nome;
  std::string programma;
  std::optional<std::string> limite;  // the third argument, when there is one
  Esiti esito;
  std::string riepilogo;  // the transcript's last line, as the learner reads it
  int status;
};

// Fails the cases named, as each row says, and passes every other one.
Esiti Fallisce(std::vector<Fallito> falliti) {
  return [falliti = std::move(falliti)](const verifica::Caso& c) {
    const auto f = std::ranges::find(falliti, c.nome, &Fallito::caso);
    return f == falliti.end() ? Esito{SUPERATO, std::nullopt} : Esito{f->testo, f->ridotto};
  };
}

// Passes the case "vuoto", and fails every other case as `testo` says.
Esiti VuotoSoltanto(std::string testo) {
  return [testo](const verifica::Caso& c) { return Esito{c.nome == "vuoto" ? SUPERATO : testo, std::nullopt}; };
}

// Fails every case as `testo` says: no count to cut a file down with.
Esiti Sempre(std::string testo) {
  return [testo](const verifica::Caso&) { return Esito{testo, std::nullopt}; };
}

// Each routine that counts: the cases it fails, literally, and the smallest
// file on which the checker finds its count and the solution's apart. A
// routine right but for one rule fails the case named after that rule
// (and, for some rules, the large random file).
const Riga RIGHE[] = {
    // mirtalo-sol.cpp dropped in as the learner's file builds, and passes all.
    {"soluzione come esercizio", PROGRAMMA_ESERCIZIO_SOLUZIONE, std::nullopt, Fallisce({}), "16 casi su 16 superati\n",
     0},
    {"schianto", PROGRAMMA_ESERCIZIO_SCHIANTO, std::nullopt,
     VuotoSoltanto(R"(si è interrotto per il segnale SIGABRT; errore standard: "mossa illeggibile!\n")"),
     "1 caso su 16 superato\n", 1},
    // A short limit keeps the cases that never end quick.
    {"ciclo senza fine", PROGRAMMA_ESERCIZIO_CICLO, "300",
     VuotoSoltanto("tempo scaduto: fermato dopo 300 ms; non ha stampato nulla"), "1 caso su 16 superato\n", 1},
    // The report is there, after a line of the routine's own.
    {"riga in piu", PROGRAMMA_ESERCIZIO_CHIACCHIERA, std::nullopt,
     Sempre(R"(ha stampato altro oltre al resoconto; prima: "conteggio in corso\n")"), "0 casi su 16 superati\n", 1},
    {"esce con uno stato", PROGRAMMA_ESERCIZIO_ESCE, std::nullopt,
     Sempre(R"(è uscito con lo stato 3; uscita standard: "nessuna mossa")"), "0 casi su 16 superati\n", 1},
    {"mirtalo consegnato", PROGRAMMA_MIRTALO, std::nullopt,
     Fallisce({
         {"una-mossa", R"(atteso 1, ottenuto 0)",
          R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0; file: "A1-H8\n")"},
         {"passo-uno", R"(atteso 6, ottenuto 0)",
          R"(ridotto a 1 parola, "D4-E5": atteso 1, ottenuto 0; file: "D4-E5\n")"},
         {"passo-sette", R"(atteso 4, ottenuto 0)",
          R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0; file: "A1-H8\n")"},
         {"passo-otto", R"(atteso 4, ottenuto 0)",
          R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0; file: "A1-H8\n")"},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 0)",
          R"(ridotto a 1 parola, "I1-H2": atteso 1, ottenuto 0; file: "I1-H2\n")"},
         {"maiuscole-minuscole", R"(atteso 2, ottenuto 0)",
          R"(ridotto a 1 parola, "h8-a1": atteso 1, ottenuto 0; file: "h8-a1\n")"},
         {"byte-alti", R"(atteso 3, ottenuto 0)",
          R"(ridotto a 1 parola, "\xC01-\xC12": atteso 1, ottenuto 0; file: "\xC01-\xC12\n")"},
         {"byte-nul", R"(atteso 2, ottenuto 0)",
          R"(ridotto a 1 parola, "A1\x00H8": atteso 1, ottenuto 0; file: "A1\x00H8\n")"},
         {"parole-corte", R"(atteso 2, ottenuto 0)",
          R"(ridotto a 1 parola, "B2-A1": atteso 1, ottenuto 0; file: "B2-A1\n")"},
         {"parole-lunghe", R"(atteso 3, ottenuto 0)",
          R"(ridotto a 1 parola, "A1-H8+": atteso 1, ottenuto 0; file: "A1-H8+\n")"},
         {"separatori", R"(atteso 8, ottenuto 0)",
          R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0; file: "A1-H8 ")"},
         {"ritorno-carrello", R"(atteso 4, ottenuto 0)",
          R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0; file: "A1-H8\r\n")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 0)",
          R"(ridotto a 1 parola, "H1:A8": atteso 1, ottenuto 0; file: "H1:A8 ")"},
     }),
     "3 casi su 16 superati\n", 1},
    {"conta le righe", PROGRAMMA_ESERCIZIO_CONTA_RIGHE, std::nullopt,
     Fallisce({
         {"passo-zero", R"(atteso 0, ottenuto 3)",
          R"(ridotto a 1 parola, "A1-A1": atteso 0, ottenuto 1; file: "A1-A1\n")"},
         {"passo-otto", R"(atteso 4, ottenuto 9)",
          R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1; file: "@0-H8\n")"},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 6)",
          R"(ridotto a 1 parola, "H8-I9": atteso 0, ottenuto 1; file: "H8-I9\n")"},
         {"non-diagonale", R"(atteso 0, ottenuto 5)",
          R"(ridotto a 1 parola, "A1-A8": atteso 0, ottenuto 1; file: "A1-A8\n")"},
         {"maiuscole-minuscole", R"(atteso 2, ottenuto 5)",
          R"(ridotto a 1 parola, "a1-b2": atteso 0, ottenuto 1; file: "a1-b2\n")"},
         {"byte-alti", R"(atteso 3, ottenuto 4)",
          R"(ridotto a 1 parola, "\xC12-\xC01": atteso 0, ottenuto 1; file: "\xC12-\xC01\n")"},
         {"parole-corte", R"(atteso 2, ottenuto 7)", R"(ridotto a 1 parola, "C3": atteso 0, ottenuto 1; file: "C3\n")"},
         {"parole-lunghe", R"(atteso 3, ottenuto 24)",
          R"(ridotto a 1 parola, "A1-A1abcdC1-A3": atteso 0, ottenuto 1; file: "A1-A1abcdC1-A3\n")"},
         {"separatori", R"(atteso 8, ottenuto 2)",
          R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0; file: "A1-H8 ")"},
         {"ritorno-carrello", R"(atteso 4, ottenuto 3)",
          R"(ridotto a 1 parola, "B2-A1": atteso 1, ottenuto 0; file: "B2-A1\r")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 116682)",
          R"(ridotto a 1 parola, "E6xJ1": atteso 0, ottenuto 1; file: "E6xJ1\n")"},
     }),
     "5 casi su 16 superati\n", 1},
    {"senza segno", PROGRAMMA_ESERCIZIO_SENZA_SEGNO, std::nullopt,
     Fallisce({
         {"byte-alti", R"(atteso 3, ottenuto 2)",
          R"(ridotto a 1 parola, "A\xC0-B\xC1": atteso 1, ottenuto 0; file: "A\xC0-B\xC1\n")"},
     }),
     "15 casi su 16 superati\n", 1},
    {"NUL che separa", PROGRAMMA_ESERCIZIO_NUL_SEPARA, std::nullopt,
     Fallisce({
         {"byte-nul", R"(atteso 2, ottenuto 3)",
          R"(ridotto a 1 parola, "A1\x00H8": atteso 1, ottenuto 0; file: "A1\x00H8\n")"},
     }),
     "15 casi su 16 superati\n", 1},
    {"otto caselle", PROGRAMMA_ESERCIZIO_OTTO_CASELLE, std::nullopt,
     Fallisce({
         {"passo-otto", R"(atteso 4, ottenuto 8)",
          R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1; file: "@0-H8\n")"},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 3)",
          R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1; file: "@0-H8\n")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 58125)",
          R"(ridotto a 1 parola, "a0:Y8": atteso 0, ottenuto 1; file: "a0:Y8 \n")"},
     }),
     "13 casi su 16 superati\n", 1},
    {"senza limite", PROGRAMMA_ESERCIZIO_SENZA_LIMITE, std::nullopt,
     Fallisce({
         {"passo-otto", R"(atteso 4, ottenuto 9)",
          R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1; file: "@0-H8\n")"},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 3)",
          R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1; file: "@0-H8\n")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 58125)",
          R"(ridotto a 1 parola, "a0:Y8": atteso 0, ottenuto 1; file: "a0:Y8 \n")"},
     }),
     "13 casi su 16 superati\n", 1},
    {"quattro caratteri", PROGRAMMA_ESERCIZIO_QUATTRO_CARATTERI, std::nullopt,
     Fallisce({
         {"parole-corte", R"(atteso 2, ottenuto 3)",
          R"(ridotto a 2 parole: atteso 1, ottenuto 2; file: "C3-B2\nA1-B\n")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 57986)",
          R"(ridotto a 2 parole: atteso 0, ottenuto 1; file: "D8:>>\r BBCF\f")"},
     }),
     "14 casi su 16 superati\n", 1},
    {"dieci caratteri", PROGRAMMA_ESERCIZIO_DIECI_CARATTERI, std::nullopt,
     Fallisce({
         {"parole-lunghe", R"(atteso 3, ottenuto 6)",
          R"(ridotto a 1 parola, "A1-A1zzzzzC1-A3": atteso 0, ottenuto 1; file: "A1-A1zzzzzC1-A3\n")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 58200)",
          R"(ridotto a 1 parola, "E6-h2DaFIABHhAGaH": atteso 0, ottenuto 1; file: "E6-h2DaFIABHhAGaH \f")"},
     }),
     "14 casi su 16 superati\n", 1},
    {"senza ritorno carrello", PROGRAMMA_ESERCIZIO_SENZA_RITORNO_CARRELLO, std::nullopt,
     Fallisce({
         {"separatori", R"(atteso 8, ottenuto 7)", R"(ridotto a 2 parole: atteso 2, ottenuto 1; file: "H8-A1\rE5-D4")"},
         {"ritorno-carrello", R"(atteso 4, ottenuto 2)",
          R"(ridotto a 2 parole: atteso 1, ottenuto 0; file: "E\rF6-G7")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 51588)",
          R"(ridotto a 2 parole: atteso 1, ottenuto 0; file: "h6-D6 \rH0xB6\t")"},
     }),
     "13 casi su 16 superati\n", 1},
    {"senza tabulazione verticale", PROGRAMMA_ESERCIZIO_SENZA_TABULAZIONE_VERTICALE, std::nullopt,
     Fallisce({
         {"separatori", R"(atteso 8, ottenuto 7)", R"(ridotto a 2 parole: atteso 2, ottenuto 1; file: "D4-E5\vE5-D4")"},
         {"casuale-grande", R"(atteso 57974, ottenuto 51616)",
          R"(ridotto a 2 parole: atteso 1, ottenuto 0; file: "EEHF\vI8:D3 \n")"},
     }),
     "14 casi su 16 superati\n", 1},
};

void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

// TMPDIR pointed at a directory of the test's own while the checker runs,
// to see that it leaves nothing there.
class TmpdirProprio {
 public:
  TmpdirProprio() {
    const char* prima = std::getenv("TMPDIR");
    if (prima != nullptr) prima_ = prima;
    std::string modello = (fs::temp_directory_path() / "tmpdir-XXXXXX").string();
    if (::mkdtemp(modello.data()) == nullptr) throw std::runtime_error("mkdtemp");
    percorso_ = modello;
    ::setenv("TMPDIR", modello.c_str(), 1);
  }
  TmpdirProprio(const TmpdirProprio&) = delete;
  TmpdirProprio& operator=(const TmpdirProprio&) = delete;
  ~TmpdirProprio() {
    if (prima_) {
      ::setenv("TMPDIR", prima_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    fs::remove_all(percorso_);
  }
  [[nodiscard]] bool Vuota() const { return fs::is_empty(percorso_); }

 private:
  std::optional<std::string> prima_;
  fs::path percorso_;
};

class VerificaE2E : public testing::TestWithParam<Riga> {};

TEST_P(VerificaE2E, RigheRiepilogoEStato) {
  const Riga& r = GetParam();
  const std::vector<verifica::Caso> casi = verifica::CasiEsercizio();
  ASSERT_EQ(casi.size(), std::size(CASI));

  std::string atteso;
  for (std::size_t i = 0; i < casi.size(); ++i) {
    const Esito esito = r.esito(casi[i]);
    atteso += CASI[i].testa + ": " + esito.testo;
    if (esito.testo != SUPERATO) atteso += "; file: " + CASI[i].file;
    atteso += "\n";
    if (esito.ridotto) atteso += "  " + *esito.ridotto + "\n";
  }
  atteso += r.riepilogo;

  std::vector<std::string> argomenti{PROGRAMMA_MIRTALO_SOL, r.programma};
  if (r.limite) argomenti.push_back(*r.limite);
  const TmpdirProprio tmpdir;
  const prova::Corsa e = prova::Avvia(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo", {.argomenti = argomenti});
  EXPECT_EQ(e.out, atteso);
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.status, r.status);
  // The scratch directory and the cases' files are gone.
  EXPECT_TRUE(tmpdir.Vuota());
}

std::string NomeRiga(const testing::TestParamInfo<Riga>& info) { return prova::NomeDiTest(info.param.nome); }

INSTANTIATE_TEST_SUITE_P(Esercizi, VerificaE2E, testing::ValuesIn(RIGHE), NomeRiga);

// The shipped routine fails some cases and passes others: the table holds
// cases whose expected count is 0 and cases whose count is not.
TEST(VerificaE2E, CasiAZeroEDiversiDaZero) {
  const std::vector<std::int64_t> attesi = Attesi(verifica::CasiEsercizio());
  EXPECT_TRUE(std::ranges::any_of(attesi, [](std::int64_t n) { return n == 0; }));
  EXPECT_TRUE(std::ranges::any_of(attesi, [](std::int64_t n) { return n != 0; }));
}

// When the check itself cannot be made: nothing is judged past that point,
// and the status is 2, never the 1 of a failed case.
TEST(VerificaE2E, VerificaImpossibile) {
  const std::string vuoto = "vuoto (un file vuoto: nessuna mossa): superato\n";
  const struct {
    const char* nome;
    std::vector<std::string> argomenti;
    std::string out;
    std::string err;
  } righe[] = {
      {"senza argomenti",
       {},
       "",
       "Linea di comando errata!\n"
       "Uso: verifica-mirtalo soluzione esercizio [limite]\n"
       "  soluzione  il programma mirtalo-sol, che dà il conteggio atteso di ogni caso\n"
       "  esercizio  il programma mirtalo da verificare\n"
       "  limite     i millisecondi concessi all'esercizio per ogni caso (10000 se manca)\n"},
      {"limite non valido",
       {PROGRAMMA_MIRTALO_SOL, PROGRAMMA_MIRTALO, "0"},
       "",
       "Limite di tempo non valido: 0 (da 1 a 3600000 millisecondi)!\n"},
      {"esercizio inesistente",
       {PROGRAMMA_MIRTALO_SOL, "/nessuna/cartella/mirtalo"},
       "",
       "Impossibile avviare il programma /nessuna/cartella/mirtalo!\n"},
      // A solution that crashes gives no expected count: the empty file
      // passes, the next case stops the check.
      {"soluzione che si interrompe",
       {PROGRAMMA_ESERCIZIO_SCHIANTO, PROGRAMMA_MIRTALO},
       vuoto,
       std::string("La soluzione ") + PROGRAMMA_ESERCIZIO_SCHIANTO +
           " non ha dato un conteggio sul caso una-mossa: si è interrotto per il segnale SIGABRT; errore standard: "
           "\"mossa illeggibile!\\n\"!\n"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.nome);
    const TmpdirProprio tmpdir;
    const prova::Corsa e = prova::Avvia(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo", {.argomenti = r.argomenti});
    EXPECT_EQ(e.out, r.out);
    EXPECT_EQ(e.err, r.err);
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(tmpdir.Vuota());
  }
}

}  // namespace
