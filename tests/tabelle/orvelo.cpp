// orvelo-sol and orvelo-disegna: one command line, one reader and one tour,
// so the same invocations give the same messages and statuses; the drawing's
// usage text names it, and where orvelo-sol prints its report the drawing's
// column is left out (its pictures are checked by figure).
#include <string>
#include <string_view>

#include "tabella.hpp"
#include "testi.hpp"

namespace tabella {
namespace {

using prova::Invocazione;
using prova::Ripeti;
using prova::UscitaStandard;

// The usage text after the name that the program was invoked by.
constexpr std::string_view ARGOMENTI =
    " nomefile\n"
    "nomefile: file contenente le coordinate\n";
const std::string SENZA_CONTEGGIO = "Il file punti.txt non inizia con il numero dei punti!\n";

Invocazione ConFile(const std::string& contenuto) {
  return {.argomenti = {"punti.txt"}, .file = {{"punti.txt", contenuto}}};
}

// A wrong command line: each program's usage text.
Riga Uso(std::string nome, Invocazione inv) {
  return {std::move(nome), std::move(inv), Fallito(TestoUso("orvelo-sol", ARGOMENTI), 1),
          Fallito(TestoUso("orvelo-disegna", ARGOMENTI), 1)};
}

// A point file that is not one: the message names it, status 4.
Riga Difetto(std::string nome, const std::string& contenuto, std::string err) {
  return Fallisce(std::move(nome), ConFile(contenuto), std::move(err), 4);
}

// orvelo-sol's report.
Riga Successo(std::string nome, Invocazione inv, std::string out) {
  return {std::move(nome), std::move(inv), {std::move(out)}};
}
// The same for a point file.
Riga Risultato(std::string nome, const std::string& contenuto, std::string out) {
  return Successo(std::move(nome), ConFile(contenuto), std::move(out));
}

// The row with its point file sent through a FIFO and a pipe too.
Riga Vie(Riga r) {
  r.vie = "punti.txt";
  return r;
}

// Points (0, 0), (1, 0), ..., (n - 1, 0): the tour goes out along the line
// and back, 2 (n - 1) long. Point k's y is `y` when k is `guasto`.
std::string Retta(int n, int guasto = 0, const std::string& y = "0") {
  std::string testo = std::to_string(n) + "\n";
  for (int k = 1; k <= n; ++k) testo += std::to_string(k - 1) + " " + (k == guasto ? y : "0") + "\n";
  return testo;
}

// A point file of n points, all at one place.
std::string TuttiInUnPosto(std::size_t n) { return std::to_string(n) + "\n" + Ripeti("1 2\n", n); }

Tabella Costruisci() {
  Tabella t{"orvelo-sol", "orvelo-disegna", {}, {}};
  t.righe = {
      Uso("nessun argomento", {}),
      Uso("due argomenti", {.argomenti = {"a", "b"}}),
      Uso("tre argomenti", {.argomenti = {"a", "b", "c"}}),
      // The usage text names the program as it was invoked.
      Fallisce("invocato per un percorso", {.comando = "./bin/orvelo"}, TestoUso("./bin/orvelo", ARGOMENTI), 1),
      Fallisce("file inesistente", {.argomenti = {"manca.txt"}}, "Errore nell'apertura del file manca.txt!\n", 2),
      Fallisce("nome vuoto", {.argomenti = {""}}, "Errore nell'apertura del file !\n", 2),
      // A name one byte too long is refused, never cut down to the file below.
      Fallisce("nome troppo lungo", {.argomenti = {LUNGO + "x"}, .file = {{LUNGO, "1 0 0"}}},
               "Nome di file troppo lungo: al massimo 255 caratteri!\n", 1),
      Successo("nome lungo al limite", {.argomenti = {LUNGO}, .file = {{LUNGO, "2 0 0 3 4"}}},
               "Distanza percorsa: 10.000\n"),
      Fallisce("cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}, "Errore nella lettura del file dir!\n", 2),
      // A point file cut short while it is read: after the reads of its
      // first block and of where its parts end, so that the parts find it
      // short, or at its first read, so that it is read in sequence to its
      // new end. The bytes it lost might have held anything.
      Fallisce("file accorciato mentre e letto a parti", Accorciata(ConFile(Retta(200000)), 2),
               "Errore nella lettura del file punti.txt!\n", 2),
      Fallisce("file accorciato alla prima lettura", Accorciata(ConFile(Retta(200000)), 0),
               "Errore nella lettura del file punti.txt!\n", 2),
      // The N-th pair lies in the bytes that are left.
      Successo("file accorciato dopo l'ultima coppia",
               Accorciata(ConFile("2\n0 0\n3 4\n" + Ripeti("x ", std::size_t{1} << 20)), 2),
               "Distanza percorsa: 10.000\n"),
      // A name's control characters are shown escaped, so that no name can
      // drive the terminal; every other byte is shown as it is.
      Fallisce("nome con sequenza di escape", {.argomenti = {"\x1b[31mx"}},
               "Errore nell'apertura del file \\033[31mx!\n", 2),
      Fallisce("nome con a capo e DEL", {.argomenti = {"a\nb\x7f"}}, "Errore nell'apertura del file a\\012b\\177!\n",
               2),
      Fallisce("nome con lettere accentate", {.argomenti = {"caff\xc3\xa8"}},
               "Errore nell'apertura del file caff\xc3\xa8!\n", 2),
      // The invocation name in the usage text is shown as a file name is.
      Fallisce("invocato con sequenza di escape", {.comando = "\x1b[31mX"}, TestoUso("\\033[31mX", ARGOMENTI), 1),
      // A file of /proc reports 0 bytes and holds its process's argv: it is
      // read to its end, as a pipe is, not taken for empty.
      Successo("file di /proc", {.argomenti = {"/proc/self/cmdline"}, .comando = "2 0 0 3 4 "},
               "Distanza percorsa: 10.000\n"),
      // The 4 is glued to the NUL byte that ends argv[0].
      Fallisce("file di /proc con coordinata incollata", {.argomenti = {"/proc/self/cmdline"}, .comando = "2 0 0 3 4"},
               "Coordinata non intera al punto 2 del file /proc/self/cmdline!\n", 4),
      // The NUL after argv[0] is no coordinate, and point 3 is the one named.
      Fallisce("file di /proc con un punto in meno", {.argomenti = {"/proc/self/cmdline"}, .comando = "3 0 0 3 4 "},
               "Coordinata non intera al punto 3 del file /proc/self/cmdline!\n", 4),
      Fallisce("nome con tabulazione", {.argomenti = {"p\tq"}, .file = {{"p\tq", "x"}}},
               "Il file p\\011q non inizia con il numero dei punti!\n", 4),

      Risultato("un punto", "1\n5 7\n", "Distanza percorsa: 0.000\n"),
      Vie(Risultato("due punti", "2\n0 0\n3 4\n", "Distanza percorsa: 10.000\n")),
      // The lowest number wins a tie: taking the higher one would give 8.
      Risultato("parita", "4\n0 0\n0 1\n0 -1\n0 3\n", "Distanza percorsa: 10.000\n"),
      Risultato("punti coincidenti", "3\n1 1\n1 1\n1 1\n", "Distanza percorsa: 0.000\n"),
      Risultato("numeri su piu righe", "2 0\n0\n\n3\t\r\n4", "Distanza percorsa: 10.000\n"),
      Risultato("dati dopo l'ultima coppia", "2\n0 0\n3 4\n99 x zzz\n", "Distanza percorsa: 10.000\n"),
      Risultato("segni", "+2 -0 +0 -3 -4", "Distanza percorsa: 10.000\n"),
      // The squared distance needs more than 32 bits.
      Risultato("punti lontani", "2\n0 0\n2000000000 0\n", "Distanza percorsa: 4000000000.000\n"),
      Risultato("estremi a 32 bit", "2\n-2147483648 -2147483648\n2147483647 2147483647\n",
                "Distanza percorsa: 12148001997.076\n"),
      // Read in parts on several threads from a regular file, in one pass
      // from the others: the same report, the same first fault.
      Vie(Risultato("molti punti", Retta(200000), "Distanza percorsa: 399998.000\n")),
      Vie(Risultato("molti punti e un token lunghissimo", Retta(200000, 2, MEGA_ZERI),
                    "Distanza percorsa: 399998.000\n")),
      Vie(Risultato("molti dati dopo l'ultima coppia", "2\n0 0\n3 4\n" + Ripeti("x", std::size_t{2} << 20),
                    "Distanza percorsa: 10.000\n")),
      // Names longer than a short string, so that copying them allocates.
      [] {
        Riga r = Successo(
            "nome di file lungo",
            {.argomenti = {"punti-del-percorso.txt"}, .file = {{"punti-del-percorso.txt", "3\n0 0\n3 4\n6 8\n"}}},
            "Distanza percorsa: 20.000\n");
        r.allocazioni = true;
        return r;
      }(),

      Vie(Difetto("file vuoto", "", SENZA_CONTEGGIO)),
      Difetto("conteggio non numerico", "tre\n0 0\n", SENZA_CONTEGGIO),
      // The count is a whole token, as a coordinate is: glued to anything
      // but whitespace it is no count, whatever its digits, and the fault is
      // not point 1's. Read as "%d" reads, 2x would be a count of 2.
      Vie(Difetto("conteggio incollato a una lettera", "2x\n0 0\n3 4\n", SENZA_CONTEGGIO)),
      Difetto("conteggio decimale", "2.0\n0 0\n3 4\n", SENZA_CONTEGGIO),
      Difetto("conteggio con la virgola", "2,\n0 0\n3 4\n", SENZA_CONTEGGIO),
      Difetto("conteggio con esponente", "2e0\n0 0\n3 4\n", SENZA_CONTEGGIO),
      Difetto("conteggio incollato a un segno", "2-0 0 3 4", SENZA_CONTEGGIO),
      Difetto("conteggio fuori intervallo e incollato", "99999999999x 0 0", SENZA_CONTEGGIO),
      Difetto("conteggio negativo e incollato", "-3x\n0 0\n", SENZA_CONTEGGIO),
      Difetto("conteggio zero", "0\n", "Il numero dei punti nel file punti.txt è minore di 1!\n"),
      Vie(Difetto("conteggio zero e numeri", "0 1 2", "Il numero dei punti nel file punti.txt è minore di 1!\n")),
      Difetto("conteggio negativo", "-3\n0 0\n", "Il numero dei punti nel file punti.txt è minore di 1!\n"),
      Difetto("conteggio fuori intervallo", "2147483648\n0 0\n",
              "Numero dei punti fuori dall'intervallo a 32 bit nel file punti.txt!\n"),
      Vie(Difetto("conteggio di undici cifre", "99999999999 1 2",
                  "Numero dei punti fuori dall'intervallo a 32 bit nel file punti.txt!\n")),
      // The count is the whole file: nothing is left for a single pair.
      Difetto("solo il conteggio", "3", "Il file punti.txt contiene meno dei 3 punti dichiarati!\n"),
      Vie(Difetto("coppie mancanti", "3\n0 0\n1 1\n", "Il file punti.txt contiene meno dei 3 punti dichiarati!\n")),
      Difetto("coppia a meta", "2\n0 0\n3", "Il file punti.txt contiene meno dei 2 punti dichiarati!\n"),
      // A file cut off just after a sign: the sign begins no number.
      Difetto("troncato dopo un segno", "2\n0 0\n3 -", "Coordinata non intera al punto 2 del file punti.txt!\n"),
      // The count alone would ask for gigabytes: the file is too short to hold it.
      Vie(Difetto("conteggio enorme", "1000000000\n0 0\n1 1\n",
                  "Il file punti.txt contiene meno dei 1000000000 punti dichiarati!\n")),
      // A count far beyond what the file holds: the first fault is still the
      // one reported, not the shortage that the file's size announces.
      Vie(Difetto("conteggio enorme e punto di NUL", "300000000\n0 0\n" + std::string(64, '\0'),
                  "Coordinata non intera al punto 2 del file punti.txt!\n")),
      Vie(Difetto("conteggio enorme e coordinata fuori intervallo", "1000000000\n0 0\n1 99999999999\n",
                  "Coordinata fuori dall'intervallo a 32 bit al punto 2 del file punti.txt!\n")),
      Difetto("coordinata decimale", "2\n0 0\n1.5 2\n", "Coordinata non intera al punto 2 del file punti.txt!\n"),
      // A coordinate is a whole token: one glued to anything but whitespace
      // is no integer, and the point that holds it is the one named. Read as
      // "%d" reads, 7,5 would give the point (3, 7) and a length of 15.232.
      Difetto("virgola nell'ultima coordinata", "2\n0 0\n3 7,5\n",
              "Coordinata non intera al punto 2 del file punti.txt!\n"),
      Difetto("decimale nell'ultima coordinata", "2\n0 0\n3 1.5",
              "Coordinata non intera al punto 2 del file punti.txt!\n"),
      Difetto("esponente nell'ultima coordinata", "2\n0 0\n3 1e9\n",
              "Coordinata non intera al punto 2 del file punti.txt!\n"),
      // Not point 3, where ".5" would stand after taking 1; in a part of its
      // own or in one pass.
      Vie(Difetto("decimale in mezzo", "3\n0 0\n1 1.5\n2 2\n",
                  "Coordinata non intera al punto 2 del file punti.txt!\n")),
      Difetto("lettere dopo le cifre", "2\n0 0\n12abc 4\n", "Coordinata non intera al punto 2 del file punti.txt!\n"),
      Difetto("segno dopo le cifre", "2\n0 0\n3-4\n", "Coordinata non intera al punto 2 del file punti.txt!\n"),
      // Glued is no integer, whatever its digits.
      Difetto("fuori intervallo e incollata", "2\n0 0\n3 99999999999x\n",
              "Coordinata non intera al punto 2 del file punti.txt!\n"),
      // The byte after the N-th pair's last token is looked at, nothing after it.
      Risultato("spazio dopo l'ultima coordinata", "2\n0 0\n3 4 1.5x", "Distanza percorsa: 10.000\n"),
      Difetto("coordinata non numerica", "2\n0 0\n3 x\n", "Coordinata non intera al punto 2 del file punti.txt!\n"),
      Difetto("segno senza cifre", "2\n0 0\n- 4\n", "Coordinata non intera al punto 2 del file punti.txt!\n"),
      Difetto("coordinata fuori intervallo", "2\n0 0\n3 2147483648\n",
              "Coordinata fuori dall'intervallo a 32 bit al punto 2 del file punti.txt!\n"),
      Difetto("coordinata sotto l'intervallo", "1\n-2147483649 0\n",
              "Coordinata fuori dall'intervallo a 32 bit al punto 1 del file punti.txt!\n"),
      // Read in parts on several threads: the first fault in file order still.
      Difetto("file grande con un difetto in fondo", "300000\n" + Ripeti("1 2\n", 299999) + "1 x\n",
              "Coordinata non intera al punto 300000 del file punti.txt!\n"),
      Vie(Difetto("molti punti e un difetto in mezzo", Retta(200000, 150000, "x"),
                  "Coordinata non intera al punto 150000 del file punti.txt!\n")),
      // A coordinate glued to anything but whitespace is no integer, in the
      // middle or at the very end, read in parts or in one pass.
      Vie(Difetto("molti punti e una virgola in mezzo", Retta(200000, 150000, "7,5"),
                  "Coordinata non intera al punto 150000 del file punti.txt!\n")),
      Vie(Difetto("molti punti e un esponente in fondo", Retta(200000, 200000, "1e9"),
                  "Coordinata non intera al punto 200000 del file punti.txt!\n")),
      Vie(Risultato("ultima coordinata alla fine del file", Retta(200000).substr(0, Retta(200000).size() - 1),
                    "Distanza percorsa: 399998.000\n")),
      Vie(Difetto("cifre senza fine", Retta(200000, 3, Ripeti("9", std::size_t{2} << 20)),
                  "Coordinata fuori dall'intervallo a 32 bit al punto 3 del file punti.txt!\n")),

      [] {
        Riga r = Successo("attraverso una pipe", {.argomenti = {"/dev/stdin"}, .ingresso = "2\n0 0\n3 4\n"},
                          "Distanza percorsa: 10.000\n");
        r.allocazioni = true;
        return r;
      }(),
      // From a pipe the size is unknown: the count must not be trusted for the allocation.
      Fallisce("pipe con conteggio enorme", {.argomenti = {"/dev/stdin"}, .ingresso = "1000000000\n0 0\n"},
               "Il file /dev/stdin contiene meno dei 1000000000 punti dichiarati!\n", 4),
      Fallisce("fifo con una coordinata decimale", {.argomenti = {"f"}, .fifo = {{"f", "2\n0 0\n0.5 1\n"}}},
               "Coordinata non intera al punto 2 del file f!\n", 4),
      // The drawing's document is far larger than the report, and still all
      // or nothing.
      Fallisce("uscita su dispositivo pieno",
               {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::DispositivoPieno}, SCRITTURA,
               2),
      Fallisce("uscita chiusa", {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::Chiusa},
               SCRITTURA, 2),
  };
  t.scarsita = {
      // More than a part: read on several threads, which may run out of
      // memory in any order.
      {"file grande", ConFile(TuttiInUnPosto(2500000)), 16 << 20},
      {"pipe grande", {.argomenti = {"/dev/stdin"}, .ingresso = TuttiInUnPosto(2500000)}, 16 << 20},
      // Loaded in full, then out of memory in the tour.
      {"percorso", ConFile(TuttiInUnPosto(1000000)), 11 << 20},
  };
  return t;
}

}  // namespace

const Tabella& Orvelo() {
  static const Tabella tabella = Costruisci();
  return tabella;
}

}  // namespace tabella
