// The exercise's checker as a learner runs it: against the shipped exercise
// build, against the frame with the solution's own routine, and against
// routines that crash, never end, print text of their own, count wrong or
// end the program themselves. Each row says what every case's line must
// end with; the expected count of a case is the solution build's count on
// its file, taken here by running mirtalo-sol on it.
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
    {"fuori-scacchiera (destinazioni oltre il bordo, che non valgono, e partenze oltre il bordo, che valgono)",
     R"("H8-I9\nA1-@0\nB7-D9\n@0-H8\nI1-H2\nA0-B1\n")"},
    {"non-diagonale (mosse lungo una riga, lungo una colonna o con passi diversi: mai valide)",
     R"("A1-A8\nA1-H1\nB1-C3\nD4-F5\nA1-B3\n")"},
    {"maiuscole-minuscole (colonne minuscole, lette come numeri fuori dalla scacchiera: la a vale 33)",
     R"("a1-b2\nh8-a1\nA1-b2\nd4-E5\nB2-A1\n")"},
    {"parole-corte (parole di meno di cinque caratteri, che non sono mosse)", R"("B2-A1\nC3\nA\nA1-\nD4-E\nE5-D")"},
    {"parole-lunghe (parole di più di cinque caratteri: conta solo l'inizio, per lunga che sia la parola)",
     R"("A1-H8+\nC1-A3!!\nA1-A1abcdC1-A3\nB2-A1)" + std::string(165, 'z') + R"(" (i primi 200 di 1036 byte))"},
    {"separatori (ogni genere di spazio fra le mosse: spazio, tabulazione, a capo, tabulazione verticale, "
     "avanzamento di pagina, ritorno carrello)",
     R"("A1-H8 C1-A3\tB2-A1\nD4-E5\vD4-C3\fH8-A1\rG7-F6\r\n \t\v\fE5-D4")"},
    // The large file's first bytes: the same on every machine, from its seed.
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

std::string Conteggi(std::int64_t atteso, std::int64_t ottenuto) {
  return atteso == ottenuto ? SUPERATO : "atteso " + std::to_string(atteso) + ", ottenuto " + std::to_string(ottenuto);
}

// A case's outcome from its file and its expected count.
using Esito = std::function<std::string(const verifica::Caso&, std::int64_t)>;

struct Riga {
  std::string nome;
  std::string programma;
  std::optional<std::string> limite;  // the third argument, when there is one
  Esito esito;
};

// Passes the empty file, and fails every other case as `testo` says.
Esito VuotoSoltanto(std::string testo) {
  return [testo](const verifica::Caso& c, std::int64_t /*atteso*/) { return c.contenuto.empty() ? SUPERATO : testo; };
}

const Riga RIGHE[] = {
    // The shipped routine reports 0: it fails exactly the cases whose
    // solution count is not 0.
    {"mirtalo consegnato", PROGRAMMA_MIRTALO, std::nullopt,
     [](const verifica::Caso&, std::int64_t atteso) { return Conteggi(atteso, 0); }},
    // mirtalo-sol.cpp dropped in as the learner's file builds, and passes all.
    {"soluzione come esercizio", PROGRAMMA_ESERCIZIO_SOLUZIONE, std::nullopt,
     [](const verifica::Caso&, std::int64_t) { return SUPERATO; }},
    {"schianto", PROGRAMMA_ESERCIZIO_SCHIANTO, std::nullopt,
     VuotoSoltanto(R"(si è interrotto per il segnale SIGABRT; errore standard: "mossa illeggibile!\n")")},
    // A short limit keeps the eleven cases that never end quick.
    {"ciclo senza fine", PROGRAMMA_ESERCIZIO_CICLO, "300",
     VuotoSoltanto("tempo scaduto: fermato dopo 300 ms; non ha stampato nulla")},
    {"riga in piu", PROGRAMMA_ESERCIZIO_CHIACCHIERA, std::nullopt,
     [](const verifica::Caso&, std::int64_t) {
       return std::string(
           R"(non ha stampato il resoconto; uscita standard: "conteggio in corso\n\n\n Le mosse valide sono: 0")");
     }},
    {"conta le righe", PROGRAMMA_ESERCIZIO_CONTA_RIGHE, std::nullopt,
     [](const verifica::Caso& c, std::int64_t atteso) {
       return Conteggi(atteso, std::count(c.contenuto.begin(), c.contenuto.end(), '\n'));
     }},
    {"esce con uno stato", PROGRAMMA_ESERCIZIO_ESCE, std::nullopt,
     [](const verifica::Caso&, std::int64_t) {
       return std::string(R"(è uscito con lo stato 3; uscita standard: "nessuna mossa")");
     }},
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
  const std::vector<std::int64_t> attesi = Attesi(casi);

  std::string atteso;
  std::size_t superati = 0;
  for (std::size_t i = 0; i < casi.size(); ++i) {
    const std::string esito = r.esito(casi[i], attesi[i]);
    atteso += CASI[i].testa + ": " + esito;
    if (esito == SUPERATO) {
      ++superati;
    } else {
      atteso += "; file: " + CASI[i].file;
    }
    atteso += "\n";
  }
  atteso += superati == 1 ? "1 caso su 12 superato\n" : std::to_string(superati) + " casi su 12 superati\n";

  std::vector<std::string> argomenti{PROGRAMMA_MIRTALO_SOL, r.programma};
  if (r.limite) argomenti.push_back(*r.limite);
  const TmpdirProprio tmpdir;
  const prova::Corsa e = prova::Avvia(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo", {.argomenti = argomenti});
  EXPECT_EQ(e.out, atteso);
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.status, superati == casi.size() ? 0 : 1);
  // The scratch directory and the cases' files are gone.
  EXPECT_TRUE(tmpdir.Vuota());
}

std::string NomeRiga(const testing::TestParamInfo<Riga>& info) {
  std::string s;
  for (const char ch : info.param.nome) s += ch == ' ' ? '_' : ch;
  return s;
}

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
