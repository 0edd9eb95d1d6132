// orvelo-sol as a user runs it: both output streams byte for byte, and the
// exit status.
#include <gtest/gtest.h>

#include <string>

#include "orvelo-sol.hpp"
#include "processo.hpp"

namespace {

using prova::Caso;
using prova::Invocazione;
using prova::Uscita;

const std::string USO = std::string(messaggi::LINEA_COMANDO) +
                        "orvelo-sol nomefile\n"
                        "nomefile: file contenente le coordinate\n";

Invocazione ConFile(const std::string& contenuto) { return {.argomenti = {"punti.txt"}, .file = {{"punti.txt", contenuto}}}; }

Caso Risultato(std::string nome, const std::string& contenuto, std::string out) {
  return {std::move(nome), ConFile(contenuto), std::move(out), "", 0};
}

Caso Difetto(std::string nome, const std::string& contenuto, const Failure& f) {
  return {std::move(nome), ConFile(contenuto), "", f.message(), f.status()};
}

const std::string LUNGO(NAME_LENGTH, 'n');

const Caso CASI[] = {
    {"nessun argomento", {}, "", USO, EXIT_COMMANDLINE},
    {"due argomenti", {.argomenti = {"a", "b"}}, "", USO, EXIT_COMMANDLINE},
    {"file inesistente", {.argomenti = {"manca.txt"}}, "", messaggi::Apertura("manca.txt").message(), EXIT_FILEACCESS},
    {"nome vuoto", {.argomenti = {""}}, "", messaggi::Apertura("").message(), EXIT_FILEACCESS},
    // A name one byte too long is refused, never cut down to the file below.
    {"nome troppo lungo", {.argomenti = {LUNGO + "x"}, .file = {{LUNGO, "1 0 0"}}}, "",
     messaggi::NomeTroppoLungo(EXIT_COMMANDLINE).message(), EXIT_COMMANDLINE},
    {"nome lungo al limite", {.argomenti = {LUNGO}, .file = {{LUNGO, "2 0 0 3 4"}}}, "Distanza percorsa: 10.000\n", "", 0},
    {"cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}, "", messaggi::Lettura("dir").message(), EXIT_FILEACCESS},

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

    Difetto("file vuoto", "", messaggi::ConteggioMancante("punti.txt")),
    Difetto("conteggio non numerico", "tre\n0 0\n", messaggi::ConteggioMancante("punti.txt")),
    Difetto("conteggio zero", "0\n", messaggi::ConteggioMinoreDiUno("punti.txt")),
    Difetto("conteggio negativo", "-3\n0 0\n", messaggi::ConteggioMinoreDiUno("punti.txt")),
    Difetto("conteggio fuori intervallo", "2147483648\n0 0\n", messaggi::ConteggioFuoriIntervallo("punti.txt")),
    // The count is the whole file: nothing is left for a single pair.
    Difetto("solo il conteggio", "3", messaggi::PuntiMancanti("punti.txt", 3)),
    Difetto("coppie mancanti", "3\n0 0\n1 1\n", messaggi::PuntiMancanti("punti.txt", 3)),
    Difetto("coppia a meta", "2\n0 0\n3", messaggi::PuntiMancanti("punti.txt", 2)),
    // A file cut off just after a sign: the sign begins no number.
    Difetto("troncato dopo un segno", "2\n0 0\n3 -", messaggi::CoordinataNonIntera("punti.txt", 2)),
    // The count alone would ask for gigabytes: the file is too short to hold it.
    Difetto("conteggio enorme", "1000000000\n0 0\n1 1\n", messaggi::PuntiMancanti("punti.txt", 1000000000)),
    Difetto("coordinata decimale", "2\n0 0\n1.5 2\n", messaggi::CoordinataNonIntera("punti.txt", 2)),
    Difetto("coordinata non numerica", "2\n0 0\n3 x\n", messaggi::CoordinataNonIntera("punti.txt", 2)),
    Difetto("segno senza cifre", "2\n0 0\n- 4\n", messaggi::CoordinataNonIntera("punti.txt", 2)),
    Difetto("coordinata fuori intervallo", "2\n0 0\n3 2147483648\n", messaggi::CoordinataFuoriIntervallo("punti.txt", 2)),
    Difetto("coordinata sotto l'intervallo", "1\n-2147483649 0\n", messaggi::CoordinataFuoriIntervallo("punti.txt", 1)),

    {"attraverso una pipe", {.argomenti = {"/dev/stdin"}, .ingresso = "2\n0 0\n3 4\n"}, "Distanza percorsa: 10.000\n", "", 0},
    // From a pipe the size is unknown: the count must not be trusted for the allocation.
    {"pipe con conteggio enorme", {.argomenti = {"/dev/stdin"}, .ingresso = "1000000000\n0 0\n"}, "",
     messaggi::PuntiMancanti("/dev/stdin", 1000000000).message(), EXIT_FILEFORMAT},
    {"uscita su dispositivo pieno", {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = Uscita::DispositivoPieno}, "",
     messaggi::Scrittura().message(), EXIT_FILEACCESS},
    {"uscita chiusa", {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = Uscita::Chiusa}, "",
     messaggi::Scrittura().message(), EXIT_FILEACCESS},
};

class OrveloE2E : public testing::TestWithParam<Caso> {};

TEST_P(OrveloE2E, StreamsAndStatus) {
  const Caso& c = GetParam();
  const prova::Esito e = prova::Lancia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", c.inv);
  EXPECT_EQ(e.out, c.out);
  EXPECT_EQ(e.err, c.err);
  EXPECT_EQ(e.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Tabella, OrveloE2E, testing::ValuesIn(CASI), prova::NomeCaso);

}  // namespace
