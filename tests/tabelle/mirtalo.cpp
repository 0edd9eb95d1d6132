// The move counter's two builds, mirtalo-sol and mirtalo: one frame, so one
// command line, report and write failure; the exercise build opens nothing
// and always reports 0. Then the exercise's checker, verifica-mirtalo: the
// command lines it refuses before it runs anything.
#include <string>

#include "tabella.hpp"
#include "testi.hpp"

namespace tabella {
namespace {

using namespace std::string_literals;
using prova::Atteso;
using prova::Invocazione;
using prova::Ripeti;
using prova::UscitaStandard;

// The move counter's -1, as an 8-bit exit status.
constexpr int MENO_UNO = 255;
const Atteso ZERO = {"\n\n Le mosse valide sono: 0"};

Invocazione ConFile(const std::string& contenuto) {
  return {.argomenti = {"mosse.txt"}, .file = {{"mosse.txt", contenuto}}};
}

// A readable move file: the exercise build prints 0 whatever it holds.
Riga Mosse(std::string nome, const std::string& contenuto, std::string out) {
  return {std::move(nome), ConFile(contenuto), {std::move(out)}, ZERO};
}

// The same, with the file sent through a FIFO and a pipe too.
Riga Vie(Riga r) {
  r.vie = "mosse.txt";
  return r;
}

Tabella Costruisci() {
  Tabella t{"mirtalo-sol", "mirtalo", {}, {}};
  t.righe = {
      Fallisce("nessun argomento", {}, LINEA, MENO_UNO),
      Fallisce("due argomenti", {.argomenti = {"a", "b"}, .file = {{"a", "A1-H8"}, {"b", "A1-H8"}}}, LINEA, MENO_UNO),
      // The exercise build opens nothing, so a missing file still gives 0.
      {"file inesistente",
       {.argomenti = {"manca.txt"}},
       Fallito("Errore nell'apertura del file manca.txt!\n", 2),
       ZERO},
      // A name's control characters are shown escaped.
      {"nome con sequenza di escape",
       {.argomenti = {"\x1b[2J"}},
       Fallito("Errore nell'apertura del file \\033[2J!\n", 2),
       ZERO},
      {"cartella",
       {.argomenti = {"dir"}, .cartelle = {"dir"}},
       Fallito("Errore nella lettura del file dir!\n", 2),
       ZERO},
      // A move file of 6 MiB cut short while it is read: after the read that
      // finds where its parts end, so that the parts find it short, or
      // before its first read, so that it is read in sequence to its new
      // end. The bytes it lost might have held any number of moves.
      {"file accorciato mentre e letto a parti", Accorciata(ConFile(Ripeti("A1-H8 ", std::size_t{1} << 20)), 1),
       Fallito("Errore nella lettura del file mosse.txt!\n", 2), ZERO},
      {"file accorciato prima della prima lettura", Accorciata(ConFile(Ripeti("A1-H8 ", std::size_t{1} << 20)), 0),
       Fallito("Errore nella lettura del file mosse.txt!\n", 2), ZERO},
      // A name one byte too long is refused, never cut down to the file below.
      Fallisce("nome troppo lungo", {.argomenti = {LUNGO + "x"}, .file = {{LUNGO, "A1-H8"}}},
               "Nome di file troppo lungo: al massimo 255 caratteri!\n", MENO_UNO),
      {"nome lungo al limite",
       {.argomenti = {LUNGO}, .file = {{LUNGO, "A1-H8"}}},
       {"\n\n Le mosse valide sono: 1"},
       ZERO},
      // Names longer than a short string, so that copying them allocates.
      {"nome di file lungo",
       {.argomenti = {"mosse-della-partita.txt"}, .file = {{"mosse-della-partita.txt", "A1-H8 A1-A1 C1-A3\n"}}},
       {"\n\n Le mosse valide sono: 2"},
       ZERO,
       "",
       true},

      // A file of /proc reports 0 bytes and holds its process's argv: it is
      // read to its end. The NUL after argv[0] starts a token of its own.
      {"file di /proc",
       {.argomenti = {"/proc/self/cmdline"}, .comando = "A1-H8 C1-A3 A1-A1 "},
       {"\n\n Le mosse valide sono: 2"},
       ZERO},
      Vie(Mosse("tre mosse su una riga", "A1-H8 A1-A1 C1-A3", "\n\n Le mosse valide sono: 2")),
      Mosse("tre mosse su tre righe", "A1-H8\nA1-A1\nC1-A3\n", "\n\n Le mosse valide sono: 2"),
      Vie(Mosse("file vuoto", "", "\n\n Le mosse valide sono: 0")),
      Mosse("solo spazi", " \t\n\v\f\r\r\n  ", "\n\n Le mosse valide sono: 0"),
      Mosse("ogni spazio separa", "A1-H8\tC1-A3\vB2-A1\fD4-E5\rD4-C3", "\n\n Le mosse valide sono: 5"),
      // a1-b2 fails the bound of a move up; h8-a1 moves down and passes.
      Mosse("minuscole", "a1-b2\nh8-a1\n", "\n\n Le mosse valide sono: 1"),
      Mosse("caratteri in coda", "A1-H8! C1-A3+ A1-A1x", "\n\n Le mosse valide sono: 2"),
      // One token of 14 characters, judged as A1-A1: never split after nine.
      Mosse("token oltre nove caratteri", "A1-A1abcdC1-A3 B2-A1" + std::string(5000, 'z'),
            "\n\n Le mosse valide sono: 1"),
      // Counted in parts on several threads from a regular file: a token
      // that spans the parts is still one token.
      Vie(Mosse("mossa in un token lunghissimo", "C1-A3" + MEGA_ZERI + " A1-H8", "\n\n Le mosse valide sono: 2")),
      Mosse("token corti", "A A1 A1- A1-H\nB2-A1", "\n\n Le mosse valide sono: 1"),
      Mosse("fuori scacchiera", "I1-H2 A0-B1 @0-H8", "\n\n Le mosse valide sono: 2"),
      // Signed bytes: 0xC0 to 0xC1 is columns -128 to -127, a move up; 0x7F to
      // 0x80 is 63 to -192, not a step of 1.
      Mosse("byte alti",
            "\xC0"
            "1-\xC1"
            "2 \x7F"
            "1-\x80"
            "2 \xFF\xFF\xFF\xFF\xFF",
            "\n\n Le mosse valide sono: 1"),
      // A NUL is an ordinary character: one token, judged as A1-H8.
      Mosse("NUL in un token", "A1-H8\0C1-A3 A1\0H8"s, "\n\n Le mosse valide sono: 2"),
      Mosse("file senza separatore finale", "D4-E5 D4-C3", "\n\n Le mosse valide sono: 2"),
      // A file cut off inside its last move: four characters are no move.
      Mosse("troncato dentro una mossa", "A1-H8 C1-A", "\n\n Le mosse valide sono: 1"),

      {"attraverso una pipe",
       {.argomenti = {"/dev/stdin"}, .ingresso = "A1-H8 A1-A1\nC1-A3"},
       {"\n\n Le mosse valide sono: 2"},
       ZERO},
      Fallisce("uscita su dispositivo pieno",
               {.argomenti = {"m"}, .file = {{"m", "A1-H8"}}, .uscita = UscitaStandard::DispositivoPieno}, SCRITTURA,
               2),
      Fallisce("uscita chiusa", {.argomenti = {"m"}, .file = {{"m", "A1-H8"}}, .uscita = UscitaStandard::Chiusa},
               SCRITTURA, 2),
  };
  t.scarsita = {
      // Less than the read buffer; the exercise build reads nothing.
      {"buffer di lettura", {.argomenti = {"m"}, .file = {{"m", "A1-H8"}}}, 64 << 10, false},
  };
  return t;
}

}  // namespace

const Tabella& Mirtalo() {
  static const Tabella tabella = Costruisci();
  return tabella;
}

namespace {

const std::string USO_VERIFICA =
    " soluzione esercizio cartella [limite]\n"
    "  soluzione  il programma mirtalo-sol, che dà il conteggio atteso di ogni caso\n"
    "  esercizio  il programma mirtalo da verificare\n"
    "  cartella   dove restano i file dei casi falliti (fatta se manca)\n"
    "  limite     i millisecondi concessi all'esercizio per ogni caso (10000 se manca)\n";

// The checker's own status for a check that cannot be made, 2, never the 1
// of a failed case.
Atteso Impossibile(std::string err) { return Fallito(std::move(err), 2); }
const Atteso LINEA_VERIFICA = Impossibile(TestoUso("Uso: verifica-mirtalo", USO_VERIFICA));

Riga Limite(std::string limite) {
  return {"limite " + limite,
          {.argomenti = {"sol", "es", "casi", limite}},
          Impossibile("Limite di tempo non valido: " + limite + " (da 1 a 3600000 millisecondi)!\n")};
}

Tabella CostruisciVerifica() {
  Tabella t{"verifica-mirtalo", "", {}, {}};
  t.righe = {
      {"nessun argomento", {}, LINEA_VERIFICA},
      {"un argomento", {.argomenti = {"sol"}}, LINEA_VERIFICA},
      // The folder is not optional.
      {"due argomenti", {.argomenti = {"sol", "es"}}, LINEA_VERIFICA},
      {"cinque argomenti", {.argomenti = {"sol", "es", "casi", "100", "x"}}, LINEA_VERIFICA},
      // The invocation name is shown with its control characters escaped.
      {"nome con sequenza di escape", {.comando = "\x1b[31mv"}, Impossibile(TestoUso("Uso: \\033[31mv", USO_VERIFICA))},
      // Nothing would say where the files went.
      {"cartella senza nome",
       {.argomenti = {"sol", "es", ""}},
       Impossibile("La cartella dei casi falliti ha un nome vuoto!\n")},
      Limite("0"),
      Limite("3600001"),
      Limite("-5"),
      Limite("2s"),
      Limite(""),
      Limite("99999999999999999999"),
  };
  return t;
}

}  // namespace

const Tabella& Verifica() {
  static const Tabella tabella = CostruisciVerifica();
  return tabella;
}

}  // namespace tabella
