// trabelle-sol.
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
    " nomefile1 nomefile2\n"
    "nomefile1: file contenente la prima   lista di interi\n"
    "nomefile2: file contenente la seconda lista di interi\n";

Invocazione ConFile(const std::string& basi, const std::string& quadrati) {
  return {.argomenti = {"b.txt", "q.txt"}, .file = {{"b.txt", basi}, {"q.txt", quadrati}}};
}

Riga Risultato(std::string nome, Invocazione inv, std::string out) {
  return {std::move(nome), std::move(inv), {std::move(out)}};
}
Riga Risultato(std::string nome, const std::string& basi, const std::string& quadrati, std::string out) {
  return Risultato(std::move(nome), ConFile(basi, quadrati), std::move(out));
}

// A list file that is not in its format: the message names it, status 4.
Riga Difetto(std::string nome, const std::string& basi, const std::string& quadrati, std::string err) {
  return Fallisce(std::move(nome), ConFile(basi, quadrati), std::move(err), 4);
}

// A first list F.txt, against the second list Q.txt, sent through a FIFO and
// a pipe too.
Riga Vie(std::string nome, const std::string& prima, std::string out, std::string err = "", int status = 0) {
  return {std::move(nome),
          {.argomenti = {"F.txt", "Q.txt"}, .file = {{"F.txt", prima}, {"Q.txt", "4 9 16 0 1"}}},
          {std::move(out), std::move(err), status},
          {},
          "F.txt"};
}

Tabella Costruisci() {
  Tabella t{"trabelle-sol", "", {}, {}};
  const std::string uso = TestoUso("trabelle-sol", ARGOMENTI);
  t.righe = {
      Fallisce("nessun argomento", {}, uso, 1),
      Fallisce("un argomento", {.argomenti = {"b.txt"}, .file = {{"b.txt", "2"}}}, uso, 1),
      Fallisce("tre argomenti", {.argomenti = {"a", "b", "c"}}, uso, 1),
      // The usage text names the program as it was invoked.
      Fallisce("invocato per un percorso", {.comando = "./t"}, TestoUso("./t", ARGOMENTI), 1),
      // The invocation name in the usage text is shown as a file name is.
      Fallisce("invocato con sequenza di escape", {.comando = "\x1b[31mX"}, TestoUso("\\033[31mX", ARGOMENTI), 1),
      // A file of /proc reports 0 bytes and holds its process's argv: it is
      // read to its end, as a pipe is, not taken for an empty list. Its list
      // ends at the NUL after argv[0].
      Risultato("file di /proc",
                {.argomenti = {"/proc/self/cmdline", "q"}, .file = {{"q", "9 4 16"}}, .comando = "2 3 "},
                "(2,4) (3,9) "),
      Risultato("due volte lo stesso file di /proc",
                {.argomenti = {"/proc/self/cmdline", "/proc/self/cmdline"}, .comando = "1 0 "}, "(1,1) (0,0) "),
      // The first file is the one named even when the second is missing too.
      Fallisce("entrambi inesistenti", {.argomenti = {"manca1", "manca2"}}, "Errore nell'apertura del file manca1!\n",
               2),
      Fallisce("secondo inesistente", {.argomenti = {"b", "manca2"}, .file = {{"b", "2"}}},
               "Errore nell'apertura del file manca2!\n", 2),
      Fallisce("primo nome vuoto", {.argomenti = {"", "q"}, .file = {{"q", "4"}}}, "Errore nell'apertura del file !\n",
               2),
      Fallisce("secondo nome vuoto", {.argomenti = {"b", ""}, .file = {{"b", "2"}}},
               "Errore nell'apertura del file !\n", 2),
      // A name's control characters are shown escaped; the second file too.
      Fallisce("nome con sequenza di escape", {.argomenti = {"\x1b]0;x\x07", "q"}, .file = {{"q", "4"}}},
               "Errore nell'apertura del file \\033]0;x\\007!\n", 2),
      Fallisce("secondo nome con tabulazione",
               {.argomenti = {"b", "q\tr"}, .file = {{"b", "2"}, {"q\tr", "4 99999999999"}}},
               "Valore fuori dall'intervallo a 32 bit nel file q\\011r!\n", 4),
      // A name one byte too long is refused, never cut down to the file below.
      Fallisce("primo nome troppo lungo", {.argomenti = {LUNGO + "x", "q"}, .file = {{LUNGO, "2"}, {"q", "4"}}},
               "Nome di file troppo lungo: al massimo 255 caratteri!\n", 1),
      Fallisce("secondo nome troppo lungo", {.argomenti = {"b", LUNGO + "x"}, .file = {{"b", "2"}, {LUNGO, "4"}}},
               "Nome di file troppo lungo: al massimo 255 caratteri!\n", 1),
      Risultato("nomi lunghi al limite", {.argomenti = {LUNGO, LUNGO}, .file = {{LUNGO, "2 4 -2"}}}, "(2,4) (-2,4) "),
      Fallisce("cartella", {.argomenti = {"dir", "q"}, .file = {{"q", "4"}}, .cartelle = {"dir"}},
               "Errore nella lettura del file dir!\n", 2),
      Fallisce("seconda cartella", {.argomenti = {"b", "dir"}, .file = {{"b", "2"}}, .cartelle = {"dir"}},
               "Errore nella lettura del file dir!\n", 2),
      // A list of 2 MiB cut short while it is read: after the read that finds
      // where its parts end, so that the parts find it short, or before its
      // first read, so that it is read in sequence to its new end. The bytes
      // it lost might have held anything: no list is made of what is left.
      Fallisce("file accorciato mentre e letto a parti",
               Accorciata(ConFile(Ripeti("7 ", std::size_t{1} << 20), "49"), 1),
               "Errore nella lettura del file b.txt!\n", 2),
      Fallisce("file accorciato prima della prima lettura",
               Accorciata(ConFile(Ripeti("7 ", std::size_t{1} << 20), "49"), 0),
               "Errore nella lettura del file b.txt!\n", 2),
      // The list ends at the x, in the bytes that are left.
      Risultato("file accorciato dopo la fine della lista",
                Accorciata(ConFile("2 3 x " + Ripeti("7 ", std::size_t{1} << 20), "4 9"), 1), "(2,4) (3,9) "),

      // The list ends at the x: reading on would add 16 and its pair with 256.
      Risultato("lettera isolata", "4 9 x 16", "16 81 256", "(4,16) (9,81) "),
      Risultato("lettera dentro un numero", "4 9x 16", "16 81 256", "(4,16) (9,81) "),
      // A list ends at its first item that is not an integer: 7,5 gives 7 and
      // ends it, and so does 1.5; nothing after them is read.
      Risultato("virgola", "2 7,5 3", "4 49 25 9", "(2,4) (7,49) "),
      Risultato("decimale", "2 1.5 3", "1 4 9 25", "(2,4) (1,1) "),
      Risultato("virgola nella seconda lista", "2 7", "4,9 49", "(2,4) "),
      Risultato("fine nella seconda lista", "2 4", "4 x 16", "(2,4) "),
      // Decimal only: 010 is ten, not eight, and 0x10 is 0 and then the end.
      Risultato("segno piu e zeri iniziali", "+5 010", "25 64 100", "(5,25) (10,100) "),
      Risultato("esadecimale", "0x10", "0 256", "(0,0) "),
      Risultato("segno senza cifre", "2 - 3", "4 9", "(2,4) "),
      // A file cut off just after a sign: the list ends before it.
      Risultato("troncato dopo un segno", "2 -", "4", "(2,4) "),
      Risultato("file vuoto", "", "0 1 4", ""),
      Risultato("file di spazi", " \n\t\r\n  ", "0 1 4", ""),
      Risultato("seconda lista vuota", "0 1 2", "", ""),
      Risultato("nessuna coppia", "2 3", "5 7 8", ""),
      Risultato("numeri su piu righe", "2\n\n3\t", "4\n9\r\n4", "(2,4) (2,4) (3,9) "),

      // First-list order outermost, then second-list order, one pair per
      // matching pair of positions.
      Risultato("ordine", "2 3", "4 9 4", "(2,4) (2,4) (3,9) "),
      // A join that grouped or sorted the bases would lose this order.
      Risultato("basi ripetute", "3 2 3", "9 4 9", "(3,9) (3,9) (2,4) (3,9) (3,9) "),
      Risultato("base negativa", "-3", "9", "(-3,9) "),
      Risultato("basi opposte", "3 -3 3", "9", "(3,9) (-3,9) (3,9) "),
      Risultato("zero", "0", "0", "(0,0) "),
      Risultato("uno", "1", "1", "(1,1) "),
      // A negative value is nobody's square.
      Risultato("quadrato negativo", "2 -2", "-4", ""),
      Risultato("estremi a 32 bit", "-2147483648 2147483647", "-2147483648 2147483647 0 1", ""),
      // In 32-bit arithmetic 65536 * 65536 wraps to 0, 46341 * 46341 to
      // -2147479015 and 2147483647 * 2147483647 to 1: none of them pairs.
      Risultato("65536 e 0", "65536 -65536 0", "0", "(0,0) "),
      Risultato("quadrati avvolti", "46341 2147483647 -2147483648", "-2147479015 1 0", ""),
      Risultato("quadrato piu grande", "46340 -46340", "2147395600", "(46340,2147395600) (-46340,2147395600) "),
      // Past one output buffer, and a run of one base far longer than a buffer.
      Risultato("molte coppie", Ripeti("1 ", 1000), Ripeti("1\n", 1000), Ripeti("(1,1) ", 1000000)),
      Risultato(
          "molte coppie miste", Ripeti("-46340 7 46340 ", 300), Ripeti("2147395600 49 ", 200),
          Ripeti(Ripeti("(-46340,2147395600) ", 200) + Ripeti("(7,49) ", 200) + Ripeti("(46340,2147395600) ", 200),
                 300)),
      // Names longer than a short string, so that copying them allocates.
      [] {
        Riga r = Risultato("nomi di file lunghi",
                           {.argomenti = {"prima-lista-di-basi.txt", "seconda-lista-di-quadrati.txt"},
                            .file = {{"prima-lista-di-basi.txt", "2 3 -2\n10 0\n"},
                                     {"seconda-lista-di-quadrati.txt", "4 9 4\n100 1 0\n-4\n"}}},
                           "(2,4) (2,4) (3,9) (-2,4) (-2,4) (10,100) (0,0) ");
        r.allocazioni = true;
        return r;
      }(),

      Difetto("valore fuori intervallo", "1 2147483648", "1",
              "Valore fuori dall'intervallo a 32 bit nel file b.txt!\n"),
      Difetto("valore sotto l'intervallo", "1", "-2147483649 1",
              "Valore fuori dall'intervallo a 32 bit nel file q.txt!\n"),
      Difetto("numero lunghissimo", "1 123456789012345678901234567890x", "1",
              "Valore fuori dall'intervallo a 32 bit nel file b.txt!\n"),
      Risultato("zeri iniziali entro l'intervallo", "0000000000000000000000000002", "4", "(2,4) "),
      // The first file is judged whole before the second is opened.
      Fallisce("fuori intervallo prima del file mancante",
               {.argomenti = {"b", "manca"}, .file = {{"b", "3 99999999999"}}},
               "Valore fuori dall'intervallo a 32 bit nel file b!\n", 4),
      // Nothing after the end of the list is read, not even a bad number.
      Risultato("fuori intervallo dopo la fine", "2 x 99999999999", "4", "(2,4) "),

      // Read in parts on several threads from a regular file, in one pass
      // from the others: the same pairs, the same end of the list.
      Vie("liste valide", "2 3 4", "(2,4) (3,9) (4,16) "),
      Vie("lista che finisce in un token", "3 4x 2", "(3,9) (4,16) "),
      Vie("lista che finisce in una virgola", "3 7,5 2", "(3,9) "),
      Vie("valore fuori intervallo nel primo file", "1 2147483648", "",
          "Valore fuori dall'intervallo a 32 bit nel file F.txt!\n", 4),
      Vie("token lunghissimo", MEGA_ZERI + "2 1", "(2,4) (1,1) "),
      Vie("niente dopo la fine", "2 x 99999999999", "(2,4) "),
      {"seconda lista con un token lunghissimo",
       {.argomenti = {"P.txt", "F.txt"}, .file = {{"P.txt", "3 -4 0"}, {"F.txt", "9 " + MEGA_ZERI + "16 7"}}},
       {"(3,9) (-4,16) "},
       {},
       "F.txt"},

      // The same list through a pipe as from a regular file: one pass only.
      Risultato("prima lista da una pipe",
                {.argomenti = {"/dev/stdin", "q"}, .file = {{"q", "4 9 4"}}, .ingresso = "2\n3\n"},
                "(2,4) (2,4) (3,9) "),
      Risultato("seconda lista da una pipe",
                {.argomenti = {"b", "/dev/stdin"}, .file = {{"b", "2 3"}}, .ingresso = "4 9 4"}, "(2,4) (2,4) (3,9) "),
      Fallisce("pipe fuori intervallo",
               {.argomenti = {"/dev/stdin", "q"}, .file = {{"q", "4"}}, .ingresso = "2 -9999999999"},
               "Valore fuori dall'intervallo a 32 bit nel file /dev/stdin!\n", 4),
      Fallisce("uscita su dispositivo pieno",
               {.argomenti = {"b", "q"}, .file = {{"b", "2"}, {"q", "4"}}, .uscita = UscitaStandard::DispositivoPieno},
               SCRITTURA, 2),
      Fallisce("uscita chiusa",
               {.argomenti = {"b", "q"}, .file = {{"b", "2"}, {"q", "4"}}, .uscita = UscitaStandard::Chiusa}, SCRITTURA,
               2),
      // Many buffers' worth: the first failed write ends the run.
      Fallisce("dispositivo pieno con molte coppie",
               {.argomenti = {"b", "q"},
                .file = {{"b", Ripeti("1 ", 1000)}, {"q", Ripeti("1 ", 1000)}},
                .uscita = UscitaStandard::DispositivoPieno},
               SCRITTURA, 2),
      Fallisce("uscita chiusa con molte coppie",
               {.argomenti = {"b", "q"},
                .file = {{"b", Ripeti("1 ", 1000)}, {"q", Ripeti("1 ", 1000)}},
                .uscita = UscitaStandard::Chiusa},
               SCRITTURA, 2),
  };
  t.scarsita = {
      {"lista lunga", ConFile(Ripeti("7\n", 4000000), "49"), 8 << 20},
  };
  return t;
}

}  // namespace

const Tabella& Trabelle() {
  static const Tabella tabella = Costruisci();
  return tabella;
}

}  // namespace tabella
