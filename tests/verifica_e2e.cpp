// The exercise's checker as a learner runs it: against the shipped exercise
// build, against the frame with the solution's own routine, against
// routines that crash, never end, print text of their own or end the
// program themselves, and against routines that count wrong, each on one
// rule of the move format. Each row says, literally, what every case's
// line must end with and, for a wrong count, the line of the word on which
// the counts part and the line with the smallest file found; then the
// summary line and the exit status. The files that the lines name are
// looked at too: each failed case's own, and a smallest file on which the
// routine still counts wrong.
// CASI holds every case's name, description and file as the learner reads
// them on the checker's lines: the one copy of that text in the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "cartella-temporanea.hpp"
#include "casi.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

namespace fs = std::filesystem;

// Each case's line up to its outcome, and its file as a failed case's line
// shows it, in the table's order.
struct CasoAtteso {
  std::string testa;
  std::string file;
};

// The large file's first bytes: the same on every machine, from its seed.
const std::string INIZIO_CASUALE =
    R"("E6xJ1\nE5xa5 H1:A8 H6-a7\nBH B4xI; A7xh8 \vC1:E1\fa6:f1\t\fC7:D6\n C7xB7\v E3:@7IADGG\vH9xO2\tH5-C0\t\vA6xB2\r )"
    R"(a6xe: H8xh5@Fa\r\nF8-M?\nB1-C1\rB9-H4 \fE9-F1\fD1:G6\v\nH5-M0\r H1-L-\t\rD7-B9\vD3-a5\rG4:C9\f\vD1:J7 H4:P,\n )"
    R"(@5x;:\t\nF")";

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
    {"versi-opposti (mosse che salgono in colonna e scendono in riga, o il contrario, con la destinazione oltre il "
     "bordo su uno dei due assi: non valgono, accanto ad altre che restano dentro e valgono)",
     R"("H5-I4\nA4-@5\nD1-E0\nE8-D9\nG2-H1\nB7-A8\n")"},
    {"non-diagonale (mosse lungo una riga, lungo una colonna o con passi diversi: mai valide)",
     R"("A1-A8\nA1-H1\nB1-C3\nD4-F5\nA1-B3\n")"},
    {"terzo-carattere (qualunque byte fra le due caselle di una mossa, lettere, cifre e segni compresi: il terzo "
     "carattere non si guarda)",
     R"("A1xH8\nB2:A1\nC3.D4\nD4eE5\nE55F6\nF6\x01G7\nG7\x7FH8\nH8\xFFG7\nA1-H8\n")"},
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
    // Its size spans many of the solution's 128 KiB reads.
    {"casuale-grande (un file grande di mosse casuali, valide e non, tratte da un seme fisso)",
     INIZIO_CASUALE + " (i primi 200 di 2363212 byte)"},
};

const std::string SUPERATO = "superato";
const std::string RESOCONTO = "\n\n Le mosse valide sono: ";

// A program's count on a file of `contenuto`, from its report.
std::int64_t Conteggio(const std::string& programma, const std::string& contenuto) {
  const prova::Corsa e = prova::Avvia(programma, "mirtalo", {.argomenti = {"m"}, .file = {{"m", contenuto}}});
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.out.substr(0, RESOCONTO.size()), RESOCONTO);
  return std::stoll(e.out.substr(RESOCONTO.size()));
}

// What a wrong count's cutting prints: the line of the word on which the
// counts part, and the line of the smallest file found, up to where it
// names the file, with how that file begins.
struct Taglio {
  std::string separazione;
  std::string ridotto;
  std::string file;
};

// What a case's line says after its head, and for a case whose count is
// wrong, the lines of its cutting.
struct Esito {
  std::string testo;
  std::optional<Taglio> taglio;
};

struct Fallito {
  std::string caso;
  std::string testo;
  std::optional<Taglio> taglio;
};

using Esiti = std::function<Esito(const verifica::Caso&)>;

struct Riga {
  std::string nome;
  std::string programma;
  std::optional<std::string> limite;  // the fourth argument, when there is one
  Esiti esito;
  std::string riepilogo;  // the transcript's last line, as the learner reads it
  int status;
};

// Fails the cases named, as each row says, and passes every other one.
Esiti Fallisce(std::vector<Fallito> falliti) {
  return [falliti = std::move(falliti)](const verifica::Caso& c) {
    const auto f = std::ranges::find(falliti, c.nome, &Fallito::caso);
    return f == falliti.end() ? Esito{SUPERATO, std::nullopt} : Esito{f->testo, f->taglio};
  };
}

// Passes the case "vuoto", and fails every other case as `testo` says.
Esiti VuotoSoltanto(std::string testo) {
  return [testo](const verifica::Caso& c) { return Esito{c.nome == "vuoto" ? SUPERATO : testo, std::nullopt}; };
}

// Passes "vuoto", fails "una-mossa" as `primo` says and every later case as
// `poi` says: a routine that never ends has the whole limit on the first case
// it hangs on, and a tenth of it on the others.
Esiti VuotoPoi(std::string primo, std::string poi) {
  return [primo, poi](const verifica::Caso& c) {
    if (c.nome == "vuoto") return Esito{SUPERATO, std::nullopt};
    return Esito{c.nome == "una-mossa" ? primo : poi, std::nullopt};
  };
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
    {"soluzione come esercizio", PROGRAMMA_ESERCIZIO_SOLUZIONE, std::nullopt, Fallisce({}), "18 casi su 18 superati\n",
     0},
    {"schianto", PROGRAMMA_ESERCIZIO_SCHIANTO, std::nullopt,
     VuotoSoltanto(R"(si è interrotto per il segnale SIGABRT; errore standard: "mossa illeggibile!\n")"),
     "1 caso su 18 superato\n", 1},
    // A short limit keeps the cases that never end quick.
    {"ciclo senza fine", PROGRAMMA_ESERCIZIO_CICLO, "300",
     VuotoPoi("tempo scaduto: fermato dopo 300 ms; non ha stampato nulla",
              "tempo scaduto: fermato dopo 100 ms; non ha stampato nulla"),
     "1 caso su 18 superato\n", 1},
    // The report is there, after a line of the routine's own.
    {"riga in piu", PROGRAMMA_ESERCIZIO_CHIACCHIERA, std::nullopt,
     Sempre(R"(ha stampato altro oltre al resoconto; prima: "conteggio in corso\n")"), "0 casi su 18 superati\n", 1},
    {"esce con uno stato", PROGRAMMA_ESERCIZIO_ESCE, std::nullopt,
     Sempre(R"(è uscito con lo stato 3; uscita standard: "nessuna mossa")"), "0 casi su 18 superati\n", 1},
    {"mirtalo consegnato", PROGRAMMA_MIRTALO, std::nullopt,
     Fallisce({
         {"una-mossa", R"(atteso 1, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-H8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0)", R"("A1-H8\n")"}},
         {"passo-uno", R"(atteso 6, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "D4-E5"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "D4-E5": atteso 1, ottenuto 0)", R"("D4-E5\n")"}},
         {"passo-sette", R"(atteso 4, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-H8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0)", R"("A1-H8\n")"}},
         {"passo-otto", R"(atteso 4, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 2 (dopo 6 byte): "A1-H8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0)", R"("A1-H8\n")"}},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 5 (dopo 24 byte): "I1-H2"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "I1-H2": atteso 1, ottenuto 0)", R"("I1-H2\n")"}},
         {"versi-opposti", R"(atteso 2, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 5 (dopo 24 byte): "G2-H1"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "G2-H1": atteso 1, ottenuto 0)", R"("G2-H1\n")"}},
         {"terzo-carattere", R"(atteso 9, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1xH8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1xH8": atteso 1, ottenuto 0)", R"("A1xH8\n")"}},
         {"maiuscole-minuscole", R"(atteso 2, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 2 (dopo 6 byte): "h8-a1"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "h8-a1": atteso 1, ottenuto 0)", R"("h8-a1\n")"}},
         {"byte-alti", R"(atteso 3, ottenuto 0)",
          Taglio{
              R"(i conteggi si separano alla parola 1 (dopo 0 byte): "\xC01-\xC12"; fino a questa atteso 1, ottenuto 0)",
              R"(ridotto a 1 parola, "\xC01-\xC12": atteso 1, ottenuto 0)", R"("\xC01-\xC12\n")"}},
         {"byte-nul", R"(atteso 2, ottenuto 0)",
          Taglio{
              R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1\x00H8"; fino a questa atteso 1, ottenuto 0)",
              R"(ridotto a 1 parola, "A1\x00H8": atteso 1, ottenuto 0)", R"("A1\x00H8\n")"}},
         {"parole-corte", R"(atteso 2, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "B2-A1"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "B2-A1": atteso 1, ottenuto 0)", R"("B2-A1\n")"}},
         {"parole-lunghe", R"(atteso 3, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-H8+"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8+": atteso 1, ottenuto 0)", R"("A1-H8+\n")"}},
         {"separatori", R"(atteso 8, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-H8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0)", R"("A1-H8 ")"}},
         {"ritorno-carrello", R"(atteso 4, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-H8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0)", R"("A1-H8\r\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 0)",
          Taglio{R"(i conteggi si separano alla parola 3 (dopo 12 byte): "H1:A8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "H1:A8": atteso 1, ottenuto 0)", R"("H1:A8 ")"}},
     }),
     "3 casi su 18 superati\n", 1},
    {"conta le righe", PROGRAMMA_ESERCIZIO_CONTA_RIGHE, std::nullopt,
     Fallisce({
         {"passo-zero", R"(atteso 0, ottenuto 3)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-A1"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "A1-A1": atteso 0, ottenuto 1)", R"("A1-A1\n")"}},
         {"passo-otto", R"(atteso 4, ottenuto 9)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "@0-H8"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1)", R"("@0-H8\n")"}},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 6)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "H8-I9"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "H8-I9": atteso 0, ottenuto 1)", R"("H8-I9\n")"}},
         {"versi-opposti", R"(atteso 2, ottenuto 6)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "H5-I4"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "H5-I4": atteso 0, ottenuto 1)", R"("H5-I4\n")"}},
         {"non-diagonale", R"(atteso 0, ottenuto 5)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-A8"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "A1-A8": atteso 0, ottenuto 1)", R"("A1-A8\n")"}},
         {"maiuscole-minuscole", R"(atteso 2, ottenuto 5)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "a1-b2"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "a1-b2": atteso 0, ottenuto 1)", R"("a1-b2\n")"}},
         {"byte-alti", R"(atteso 3, ottenuto 4)",
          Taglio{
              R"(i conteggi si separano alla parola 2 (dopo 6 byte): "\xC12-\xC01"; fino a questa atteso 1, ottenuto 2)",
              R"(ridotto a 1 parola, "\xC12-\xC01": atteso 0, ottenuto 1)", R"("\xC12-\xC01\n")"}},
         {"parole-corte", R"(atteso 2, ottenuto 7)",
          Taglio{R"(i conteggi si separano alla parola 2 (dopo 6 byte): "C3"; fino a questa atteso 1, ottenuto 2)",
                 R"(ridotto a 1 parola, "C3": atteso 0, ottenuto 1)", R"("C3\n")"}},
         {"parole-lunghe", R"(atteso 3, ottenuto 24)",
          Taglio{
              R"(i conteggi si separano alla parola 3 (dopo 15 byte): "A1-A1abcdC1-A3"; fino a questa atteso 2, ottenuto 3)",
              R"(ridotto a 1 parola, "A1-A1abcdC1-A3": atteso 0, ottenuto 1)", R"("A1-A1abcdC1-A3\n")"}},
         {"separatori", R"(atteso 8, ottenuto 2)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1-H8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1-H8": atteso 1, ottenuto 0)", R"("A1-H8 ")"}},
         {"ritorno-carrello", R"(atteso 4, ottenuto 3)",
          Taglio{R"(i conteggi si separano alla parola 2 (dopo 7 byte): "B2-A1"; fino a questa atteso 2, ottenuto 1)",
                 R"(ridotto a 1 parola, "B2-A1": atteso 1, ottenuto 0)", R"("B2-A1\r")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 116682)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "E6xJ1"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "E6xJ1": atteso 0, ottenuto 1)", R"("E6xJ1\n")"}},
     }),
     "6 casi su 18 superati\n", 1},
    {"senza segno", PROGRAMMA_ESERCIZIO_SENZA_SEGNO, std::nullopt,
     Fallisce({
         {"byte-alti", R"(atteso 3, ottenuto 2)",
          Taglio{
              R"(i conteggi si separano alla parola 1 (dopo 0 byte): "\xC01-\xC12"; fino a questa atteso 1, ottenuto 0)",
              R"(ridotto a 1 parola, "\xC01-\xC12": atteso 1, ottenuto 0)", R"("\xC01-\xC12\n")"}},
     }),
     "17 casi su 18 superati\n", 1},
    {"NUL che separa", PROGRAMMA_ESERCIZIO_NUL_SEPARA, std::nullopt,
     Fallisce({
         {"byte-nul", R"(atteso 2, ottenuto 3)",
          Taglio{
              R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1\x00H8"; fino a questa atteso 1, ottenuto 0)",
              R"(ridotto a 1 parola, "A1\x00H8": atteso 1, ottenuto 0)", R"("A1\x00H8\n")"}},
     }),
     "17 casi su 18 superati\n", 1},
    {"otto caselle", PROGRAMMA_ESERCIZIO_OTTO_CASELLE, std::nullopt,
     Fallisce({
         {"passo-otto", R"(atteso 4, ottenuto 8)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "@0-H8"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1)", R"("@0-H8\n")"}},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 3)",
          Taglio{R"(i conteggi si separano alla parola 4 (dopo 18 byte): "@0-H8"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1)", R"("@0-H8\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 58125)",
          Taglio{
              R"(i conteggi si separano alla parola 323 (dopo 2213 byte): "a0:Y8"; fino a questa atteso 48, ottenuto 49)",
              R"(ridotto a 1 parola, "a0:Y8": atteso 0, ottenuto 1)", R"("a0:Y8 \n")"}},
     }),
     "15 casi su 18 superati\n", 1},
    {"senza limite", PROGRAMMA_ESERCIZIO_SENZA_LIMITE, std::nullopt,
     Fallisce({
         {"passo-otto", R"(atteso 4, ottenuto 9)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "@0-H8"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1)", R"("@0-H8\n")"}},
         {"fuori-scacchiera", R"(atteso 2, ottenuto 3)",
          Taglio{R"(i conteggi si separano alla parola 4 (dopo 18 byte): "@0-H8"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "@0-H8": atteso 0, ottenuto 1)", R"("@0-H8\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 58125)",
          Taglio{
              R"(i conteggi si separano alla parola 323 (dopo 2213 byte): "a0:Y8"; fino a questa atteso 48, ottenuto 49)",
              R"(ridotto a 1 parola, "a0:Y8": atteso 0, ottenuto 1)", R"("a0:Y8 \n")"}},
     }),
     "15 casi su 18 superati\n", 1},
    {"quattro caratteri", PROGRAMMA_ESERCIZIO_QUATTRO_CARATTERI, std::nullopt,
     Fallisce({
         {"parole-corte", R"(atteso 2, ottenuto 3)",
          Taglio{R"(i conteggi si separano alla parola 7 (dopo 26 byte): "A1-B"; fino a questa atteso 2, ottenuto 3)",
                 R"(ridotto a 2 parole: atteso 1, ottenuto 2)", R"("C3-B2\nA1-B\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 57986)",
          Taglio{
              R"(i conteggi si separano alla parola 6492 (dopo 44028 byte): "BBCF"; fino a questa atteso 1110, ottenuto 1111)",
              R"(ridotto a 2 parole: atteso 0, ottenuto 1)", R"("D8:>>\r BBCF\f")"}},
     }),
     "16 casi su 18 superati\n", 1},
    {"dieci caratteri", PROGRAMMA_ESERCIZIO_DIECI_CARATTERI, std::nullopt,
     Fallisce({
         {"parole-lunghe", R"(atteso 3, ottenuto 6)",
          Taglio{
              R"(i conteggi si separano alla parola 8 (dopo 1075 byte): "A1-A1zzzzzC1-A3"; fino a questa atteso 3, ottenuto 4)",
              R"(ridotto a 1 parola, "A1-A1zzzzzC1-A3": atteso 0, ottenuto 1)", R"("A1-A1zzzzzC1-A3\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 58200)",
          Taglio{
              R"(i conteggi si separano alla parola 2320 (dopo 15696 byte): "E6-h2DaFIABHhAGaH"; fino a questa atteso 420, ottenuto 421)",
              R"(ridotto a 1 parola, "E6-h2DaFIABHhAGaH": atteso 0, ottenuto 1)", R"("E6-h2DaFIABHhAGaH \f")"}},
     }),
     "16 casi su 18 superati\n", 1},
    {"senza ritorno carrello", PROGRAMMA_ESERCIZIO_SENZA_RITORNO_CARRELLO, std::nullopt,
     Fallisce({
         {"separatori", R"(atteso 8, ottenuto 7)",
          Taglio{R"(i conteggi si separano alla parola 7 (dopo 36 byte): "G7-F6"; fino a questa atteso 7, ottenuto 6)",
                 R"(ridotto a 2 parole: atteso 2, ottenuto 1)", R"("H8-A1\rG7-F6\r\n \t\v\f")"}},
         {"ritorno-carrello", R"(atteso 4, ottenuto 2)",
          Taglio{R"(i conteggi si separano alla parola 3 (dopo 13 byte): "C3-D4"; fino a questa atteso 3, ottenuto 2)",
                 R"(ridotto a 2 parole: atteso 2, ottenuto 1)", R"("B2-A1\rC3-D4\r\n\r\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 51588)",
          Taglio{
              R"(i conteggi si separano alla parola 75 (dopo 512 byte): "H0xB6"; fino a questa atteso 10, ottenuto 9)",
              R"(ridotto a 2 parole: atteso 1, ottenuto 0)", R"("h6-D6 \rH0xB6\t")"}},
     }),
     "15 casi su 18 superati\n", 1},
    {"senza tabulazione verticale", PROGRAMMA_ESERCIZIO_SENZA_TABULAZIONE_VERTICALE, std::nullopt,
     Fallisce({
         {"separatori", R"(atteso 8, ottenuto 7)",
          Taglio{R"(i conteggi si separano alla parola 5 (dopo 24 byte): "D4-C3"; fino a questa atteso 5, ottenuto 4)",
                 R"(ridotto a 2 parole: atteso 2, ottenuto 1)", R"("D4-E5\vD4-C3\f")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 51616)",
          Taglio{
              R"(i conteggi si separano alla parola 67 (dopo 447 byte): "I8:D3"; fino a questa atteso 7, ottenuto 6)",
              R"(ridotto a 2 parole: atteso 1, ottenuto 0)", R"("EEHF\vI8:D3 \n")"}},
     }),
     "16 casi su 18 superati\n", 1},
    // The board-edge test of each axis taken in the other's direction: only a
    // move whose axes go opposite ways tells it.
    {"assi scambiati", PROGRAMMA_ESERCIZIO_ASSI_SCAMBIATI, std::nullopt,
     Fallisce({
         {"versi-opposti", R"(atteso 2, ottenuto 6)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "H5-I4"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "H5-I4": atteso 0, ottenuto 1)", R"("H5-I4\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 109520)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "E6xJ1"; fino a questa atteso 0, ottenuto 1)",
                 R"(ridotto a 1 parola, "E6xJ1": atteso 0, ottenuto 1)", R"("E6xJ1\n")"}},
     }),
     "16 casi su 18 superati\n", 1},
    // A hyphen wanted between the squares: told first by its own rule, then
    // by the NUL there in byte-nul.
    {"trattino", PROGRAMMA_ESERCIZIO_TRATTINO, std::nullopt,
     Fallisce({
         {"terzo-carattere", R"(atteso 9, ottenuto 1)",
          Taglio{R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1xH8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "A1xH8": atteso 1, ottenuto 0)", R"("A1xH8\n")"}},
         {"byte-nul", R"(atteso 2, ottenuto 1)",
          Taglio{
              R"(i conteggi si separano alla parola 1 (dopo 0 byte): "A1\x00H8"; fino a questa atteso 1, ottenuto 0)",
              R"(ridotto a 1 parola, "A1\x00H8": atteso 1, ottenuto 0)", R"("A1\x00H8\n")"}},
         {"casuale-grande", R"(atteso 57974, ottenuto 19358)",
          Taglio{R"(i conteggi si separano alla parola 3 (dopo 12 byte): "H1:A8"; fino a questa atteso 1, ottenuto 0)",
                 R"(ridotto a 1 parola, "H1:A8": atteso 1, ottenuto 0)", R"("H1:A8 ")"}},
     }),
     "15 casi su 18 superati\n", 1},
    // A word ended at each 4096-byte block's edge: the prefix keeps the move
    // that straddles the first edge where it was, and no word can go without
    // moving it; the trials run out with the file at 4101 bytes.
    {"blocchi di 4096 byte", PROGRAMMA_ESERCIZIO_BLOCCHI, std::nullopt,
     Fallisce({
         {"casuale-grande", R"(atteso 57974, ottenuto 57924)",
          Taglio{
              R"(i conteggi si separano alla parola 604 (dopo 4095 byte): "B3:D1"; fino a questa atteso 99, ottenuto 98)",
              R"(ridotto a 604 parole (la ricerca si è fermata dopo 500 prove): atteso 99, ottenuto 98)",
              INIZIO_CASUALE + " (i primi 200 di 4101 byte)"}},
     }),
     "17 casi su 18 superati\n", 1},
};

void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

// TMPDIR pointed at a directory of the test's own while the checker runs,
// to see that it leaves nothing there.
class TmpdirProprio {
 public:
  TmpdirProprio() {
    const char* prima = std::getenv("TMPDIR");
    if (prima != nullptr) prima_ = prima;
    ::setenv("TMPDIR", cartella_.percorso().c_str(), 1);
  }
  TmpdirProprio(const TmpdirProprio&) = delete;
  TmpdirProprio& operator=(const TmpdirProprio&) = delete;
  ~TmpdirProprio() {
    if (prima_) {
      ::setenv("TMPDIR", prima_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  [[nodiscard]] bool Vuota() const { return fs::is_empty(cartella_.percorso()); }

 private:
  verifica::CartellaTemporanea cartella_{"tmpdir"};
  std::optional<std::string> prima_;
};

// The transcript that a row expects, with the failed cases' files in
// `cartella`.
std::string Trascrizione(const Riga& r, const std::vector<verifica::Caso>& casi, const std::string& cartella) {
  std::string atteso;
  for (std::size_t i = 0; i < casi.size(); ++i) {
    const Esito esito = r.esito(casi[i]);
    atteso += CASI[i].testa + ": " + esito.testo;
    if (esito.testo != SUPERATO) atteso += "; file " + cartella + "/" + casi[i].nome + ".txt: " + CASI[i].file;
    atteso += "\n";
    if (esito.taglio) {
      atteso += "  " + esito.taglio->separazione + "\n";
      atteso += "  " + esito.taglio->ridotto + "; file " + cartella + "/" + casi[i].nome +
                "-ridotto.txt: " + esito.taglio->file + "\n";
    }
  }
  return atteso + r.riepilogo;
}

// The files that the transcript names are there, and no other: each failed
// case's own file, with its bytes, and for a wrong count a smallest file on
// which the routine and the solution still count apart.
void FileLasciati(const Riga& r, const std::vector<verifica::Caso>& casi, const fs::path& cartella) {
  std::size_t attesi = 0;
  for (const verifica::Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const Esito esito = r.esito(c);
    const fs::path proprio = cartella / (c.nome + ".txt");
    const fs::path ridotto = cartella / (c.nome + "-ridotto.txt");
    EXPECT_EQ(fs::exists(proprio), esito.testo != SUPERATO);
    EXPECT_EQ(fs::exists(ridotto), esito.taglio.has_value());
    if (esito.testo != SUPERATO) {
      ++attesi;
      EXPECT_EQ(prova::LeggiFile(proprio), c.contenuto);
    }
    if (esito.taglio) {
      ++attesi;
      const std::string testo = prova::LeggiFile(ridotto);
      EXPECT_NE(Conteggio(PROGRAMMA_MIRTALO_SOL, testo), Conteggio(r.programma, testo)) << testo;
    }
  }
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(cartella), fs::directory_iterator())),
            attesi);
}

class VerificaE2E : public testing::TestWithParam<Riga> {};

TEST_P(VerificaE2E, RigheFileRiepilogoEStato) {
  const Riga& r = GetParam();
  const std::vector<verifica::Caso> casi = verifica::CasiEsercizio();
  ASSERT_EQ(casi.size(), std::size(CASI));
  const verifica::CartellaTemporanea dir("prova");
  const fs::path cartella = dir.percorso() / "casi-falliti";

  std::vector<std::string> argomenti{PROGRAMMA_MIRTALO_SOL, r.programma, cartella.string()};
  if (r.limite) argomenti.push_back(*r.limite);
  const TmpdirProprio tmpdir;
  const prova::Corsa e = prova::Avvia(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo", {.argomenti = argomenti});
  EXPECT_EQ(e.out, Trascrizione(r, casi, cartella.string()));
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.status, r.status);
  // The scratch directory and the trials' files are gone.
  EXPECT_TRUE(tmpdir.Vuota());
  FileLasciati(r, casi, cartella);
}

std::string NomeRiga(const testing::TestParamInfo<Riga>& info) { return prova::NomeDiTest(info.param.nome); }

INSTANTIATE_TEST_SUITE_P(Esercizi, VerificaE2E, testing::ValuesIn(RIGHE), NomeRiga);

// A second check into the same folder leaves there the files of its own
// failed cases alone: a case that now passes has no file left from before,
// and the learner's own files stay.
TEST(VerificaE2E, UnaNuovaVerificaSostituisceIFile) {
  const verifica::CartellaTemporanea dir("prova");
  const fs::path cartella = dir.percorso() / "casi-falliti";
  const auto verifica = [&](const std::string& esercizio) {
    return prova::Avvia(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo",
                        {.argomenti = {PROGRAMMA_MIRTALO_SOL, esercizio, cartella.string()}})
        .status;
  };
  EXPECT_EQ(verifica(PROGRAMMA_MIRTALO), 1);
  EXPECT_TRUE(fs::exists(cartella / "una-mossa.txt"));
  std::ofstream(cartella / "appunti.txt") << "A1-H8 conta\n";
  EXPECT_EQ(verifica(PROGRAMMA_ESERCIZIO_SENZA_SEGNO), 1);
  std::vector<std::string> nomi;
  for (const auto& f : fs::directory_iterator(cartella)) nomi.push_back(f.path().filename().string());
  std::ranges::sort(nomi);
  EXPECT_EQ(nomi, (std::vector<std::string>{"appunti.txt", "byte-alti-ridotto.txt", "byte-alti.txt"}));
  EXPECT_EQ(verifica(PROGRAMMA_ESERCIZIO_SOLUZIONE), 0);
  EXPECT_EQ(prova::LeggiFile(cartella / "appunti.txt"), "A1-H8 conta\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(cartella), fs::directory_iterator()), 1);
}

// The shipped routine fails some cases and passes others: the table holds
// cases whose expected count is 0 and cases whose count is not.
TEST(VerificaE2E, CasiAZeroEDiversiDaZero) {
  std::vector<std::int64_t> attesi;
  for (const verifica::Caso& c : verifica::CasiEsercizio())
    attesi.push_back(Conteggio(PROGRAMMA_MIRTALO_SOL, c.contenuto));
  EXPECT_TRUE(std::ranges::any_of(attesi, [](std::int64_t n) { return n == 0; }));
  EXPECT_TRUE(std::ranges::any_of(attesi, [](std::int64_t n) { return n != 0; }));
}

// The command lines of the checker's table, as the learner types them:
// refused before anything is run or made.
class VerificaTabellaE2E : public testing::TestWithParam<tabella::Voce> {};

TEST_P(VerificaTabellaE2E, StreamsAndStatus) {
  const TmpdirProprio tmpdir;
  prova::EsegueCome(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo", GetParam().riga->inv, *GetParam().atteso);
  EXPECT_TRUE(tmpdir.Vuota());
}

INSTANTIATE_TEST_SUITE_P(Tabella, VerificaTabellaE2E, testing::ValuesIn(tabella::Casi(tabella::Verifica(), false)),
                         tabella::NomeVoce);

// When the check itself cannot be made past the command line: nothing is
// judged past that point, and the status is 2, never the 1 of a failed case.
TEST(VerificaE2E, VerificaImpossibile) {
  const std::string vuoto = "vuoto (un file vuoto: nessuna mossa): superato\n";
  const struct {
    const char* nome;
    std::vector<std::string> argomenti;
    std::vector<std::pair<std::string, std::string>> file;
    std::string out;
    std::string err;
  } righe[] = {
      {"esercizio inesistente",
       {PROGRAMMA_MIRTALO_SOL, "/nessuna/cartella/mirtalo", "casi"},
       {},
       "",
       "Impossibile avviare il programma /nessuna/cartella/mirtalo!\n"},
      // A solution that crashes gives no expected count: the empty file
      // passes, the next case stops the check.
      {"soluzione che si interrompe",
       {PROGRAMMA_ESERCIZIO_SCHIANTO, PROGRAMMA_MIRTALO, "casi"},
       {},
       vuoto,
       std::string("La soluzione ") + PROGRAMMA_ESERCIZIO_SCHIANTO +
           " non ha dato un conteggio sul caso una-mossa: si è interrotto per il segnale SIGABRT; errore standard: "
           "\"mossa illeggibile!\\n\"!\n"},
      // A file where the folder should be: nothing is run.
      {"cartella che è un file",
       {PROGRAMMA_MIRTALO_SOL, PROGRAMMA_MIRTALO, "casi"},
       {{"casi", "A1-H8\n"}},
       "",
       "Impossibile creare la cartella casi!\n"},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.nome);
    const TmpdirProprio tmpdir;
    const prova::Corsa e =
        prova::Avvia(PROGRAMMA_VERIFICA_MIRTALO, "verifica-mirtalo", {.argomenti = r.argomenti, .file = r.file});
    EXPECT_EQ(e.out, r.out);
    EXPECT_EQ(e.err, r.err);
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(tmpdir.Vuota());
  }
}

}  // namespace
