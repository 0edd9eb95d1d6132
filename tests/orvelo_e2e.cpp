// orvelo-sol as a user runs it: both output streams byte for byte, and the
// exit status. The expected texts are written out as the user sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "processo.hpp"

namespace {

using prova::Caso;
using prova::Invocazione;
using prova::UscitaStandard;

const std::string USO =
    "Linea di comando errata!\n"
    "orvelo-sol nomefile\n"
    "nomefile: file contenente le coordinate\n";
const std::string SCRITTURA = "Errore nella scrittura dei risultati!\n";

Invocazione ConFile(const std::string& contenuto) {
  return {.argomenti = {"punti.txt"}, .file = {{"punti.txt", contenuto}}};
}

Caso Risultato(std::string nome, const std::string& contenuto, std::string out) {
  return {std::move(nome), ConFile(contenuto), std::move(out), "", 0};
}

// A file that is not a point file: the message names it, status 4.
Caso Difetto(std::string nome, const std::string& contenuto, std::string err) {
  return {std::move(nome), ConFile(contenuto), "", std::move(err), 4};
}

const std::string LUNGO(255, 'n');

const Caso CASI[] = {
    {"nessun argomento", {}, "", USO, 1},
    {"due argomenti", {.argomenti = {"a", "b"}}, "", USO, 1},
    {"file inesistente", {.argomenti = {"manca.txt"}}, "", "Errore nell'apertura del file manca.txt!\n", 2},
    {"nome vuoto", {.argomenti = {""}}, "", "Errore nell'apertura del file !\n", 2},
    // A name one byte too long is refused, never cut down to the file below.
    {"nome troppo lungo",
     {.argomenti = {LUNGO + "x"}, .file = {{LUNGO, "1 0 0"}}},
     "",
     "Nome di file troppo lungo: al massimo 255 caratteri!\n",
     1},
    {"nome lungo al limite",
     {.argomenti = {LUNGO}, .file = {{LUNGO, "2 0 0 3 4"}}},
     "Distanza percorsa: 10.000\n",
     "",
     0},
    {"cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}, "", "Errore nella lettura del file dir!\n", 2},
    // A name's control characters are shown escaped, so that no name can
    // drive the terminal; every other byte is shown as it is.
    {"nome con sequenza di escape", {.argomenti = {"\x1b[31mx"}}, "", "Errore nell'apertura del file \\033[31mx!\n", 2},
    {"nome con a capo e DEL", {.argomenti = {"a\nb\x7f"}}, "", "Errore nell'apertura del file a\\012b\\177!\n", 2},
    {"nome con lettere accentate",
     {.argomenti = {"caff\xc3\xa8"}},
     "",
     "Errore nell'apertura del file caff\xc3\xa8!\n",
     2},
    // The invocation name in the usage text is shown as a file name is.
    {"invocato con sequenza di escape",
     {.comando = "\x1b[31mX"},
     "",
     "Linea di comando errata!\n"
     "\\033[31mX nomefile\n"
     "nomefile: file contenente le coordinate\n",
     1},
    // A file of /proc reports 0 bytes and holds its process's argv: it is
    // read to its end, as a pipe is, not taken for empty.
    {"file di /proc",
     {.argomenti = {"/proc/self/cmdline"}, .comando = "2 0 0 3 4 "},
     "Distanza percorsa: 10.000\n",
     "",
     0},
    // The 4 is glued to the NUL byte that ends argv[0].
    {"file di /proc con coordinata incollata",
     {.argomenti = {"/proc/self/cmdline"}, .comando = "2 0 0 3 4"},
     "",
     "Coordinata non intera al punto 2 del file /proc/self/cmdline!\n",
     4},
    {"nome con tabulazione",
     {.argomenti = {"p\tq"}, .file = {{"p\tq", "x"}}},
     "",
     "Il file p\\011q non inizia con il numero dei punti!\n",
     4},

    Risultato("un punto", "1\n5 7\n", "Distanza percorsa: 0.000\n"),
    Risultato("due punti", "2\n0 0\n3 4\n", "Distanza percorsa: 10.000\n"),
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

    Difetto("file vuoto", "", "Il file punti.txt non inizia con il numero dei punti!\n"),
    Difetto("conteggio non numerico", "tre\n0 0\n", "Il file punti.txt non inizia con il numero dei punti!\n"),
    Difetto("conteggio zero", "0\n", "Il numero dei punti nel file punti.txt è minore di 1!\n"),
    Difetto("conteggio negativo", "-3\n0 0\n", "Il numero dei punti nel file punti.txt è minore di 1!\n"),
    Difetto("conteggio fuori intervallo", "2147483648\n0 0\n",
            "Numero dei punti fuori dall'intervallo a 32 bit nel file punti.txt!\n"),
    // The count is the whole file: nothing is left for a single pair.
    Difetto("solo il conteggio", "3", "Il file punti.txt contiene meno dei 3 punti dichiarati!\n"),
    Difetto("coppie mancanti", "3\n0 0\n1 1\n", "Il file punti.txt contiene meno dei 3 punti dichiarati!\n"),
    Difetto("coppia a meta", "2\n0 0\n3", "Il file punti.txt contiene meno dei 2 punti dichiarati!\n"),
    // A file cut off just after a sign: the sign begins no number.
    Difetto("troncato dopo un segno", "2\n0 0\n3 -", "Coordinata non intera al punto 2 del file punti.txt!\n"),
    // The count alone would ask for gigabytes: the file is too short to hold it.
    Difetto("conteggio enorme", "1000000000\n0 0\n1 1\n",
            "Il file punti.txt contiene meno dei 1000000000 punti dichiarati!\n"),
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
    // Not point 3, where ".5" would stand after taking 1.
    Difetto("decimale in mezzo", "3\n0 0\n1 1.5\n2 2\n", "Coordinata non intera al punto 2 del file punti.txt!\n"),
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

    {"attraverso una pipe",
     {.argomenti = {"/dev/stdin"}, .ingresso = "2\n0 0\n3 4\n"},
     "Distanza percorsa: 10.000\n",
     "",
     0},
    // From a pipe the size is unknown: the count must not be trusted for the allocation.
    {"pipe con conteggio enorme",
     {.argomenti = {"/dev/stdin"}, .ingresso = "1000000000\n0 0\n"},
     "",
     "Il file /dev/stdin contiene meno dei 1000000000 punti dichiarati!\n",
     4},
    {"uscita su dispositivo pieno",
     {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::DispositivoPieno},
     "",
     SCRITTURA,
     2},
    {"uscita chiusa",
     {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::Chiusa},
     "",
     SCRITTURA,
     2},
};

class OrveloE2E : public testing::TestWithParam<Caso> {};

TEST_P(OrveloE2E, StreamsAndStatus) { prova::Verifica(PROGRAMMA_ORVELO_SOL, "orvelo-sol", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Tabella, OrveloE2E, testing::ValuesIn(CASI), prova::NomeCaso);

// The address space that the program reserves stays near the memory it
// uses: it runs under a limit of three times its peak resident memory, as
// `ulimit -v` sets it, with the same result.
TEST(OrveloMemoriaVirtuale, TreVolteIlPiccoBasta) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the program";
#endif
  std::mt19937 gen(21);
  std::uniform_int_distribution<int> coordinata(0, 99999999);
  std::string testo = "2000000\n";
  for (int i = 0; i < 2000000; ++i)
    testo += std::to_string(coordinata(gen)) + " " + std::to_string(coordinata(gen)) + "\n";
  Invocazione inv = ConFile(testo);
  const prova::Esecuzione libera = prova::Lancia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", inv);
  ASSERT_EQ(libera.status, 0) << libera.err;
  inv.memoria = std::uint64_t{3} * static_cast<std::uint64_t>(libera.picco_kib) * 1024;
  const prova::Esecuzione limitata = prova::Lancia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", inv);
  EXPECT_EQ(limitata.status, 0) << limitata.err;
  EXPECT_EQ(limitata.out, libera.out);
}

}  // namespace
