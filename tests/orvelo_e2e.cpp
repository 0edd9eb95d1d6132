// orvelo-sol as a user runs it: both output streams byte for byte, and the
// exit status. The expected texts are written out as the user sees them.
#include <gtest/gtest.h>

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

}  // namespace
