// The end-to-end runner that every program's table shares: runs a built
// program in a fresh working directory of its own, collects both output
// streams and the exit status, and compares them with what a row expects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prova {

// Where the program's standard output goes.
enum class UscitaStandard { Cattura, DispositivoPieno, Chiusa };

// A file of the working directory cut short while the program reads it: to
// `resta` bytes, once `dopo` reads of it have found it whole.
struct Taglio {
  std::string file;
  std::uint64_t resta = 0;
  int dopo = 0;
};

struct Invocazione {
  std::vector<std::string> argomenti;                     // argv[1], argv[2], ...
  std::vector<std::pair<std::string, std::string>> file;  // made in the working directory
  std::vector<std::string> cartelle;                      // directories made there too
  std::optional<std::string> ingresso;                    // standard input, through a pipe
  UscitaStandard uscita = UscitaStandard::Cattura;
  // FIFOs made in the working directory, each fed its contents by a writer
  // of its own once the program opens it.
  std::vector<std::pair<std::string, std::string>> fifo;
  std::optional<std::uint64_t> memoria;  // a limit on the address space, in bytes
  // argv[0], in place of the program's own name: the usage text shows it,
  // and /proc/self/cmdline holds it.
  std::optional<std::string> comando;
  std::optional<Taglio> taglio;
};

// What a run of a program gave.
struct Corsa {
  std::string out;
  std::string err;
  int status = 0;      // the exit status, or 128 + the signal that ended the program
  long picco_kib = 0;  // the peak resident memory
};

// Starts `programma` with argv[0] = `nome`, or the invocation's own
// `comando`, and waits for it.
Corsa Avvia(const std::string& programma, const std::string& nome, const Invocazione& inv);

// What a row of a table expects a program to print and return.
struct Atteso {
  std::string out;
  std::string err;
  int status = 0;
};

// Runs the invocation of `programma`, invoked as `nome`, and expects both
// streams byte for byte and the status.
void EsegueCome(const std::string& programma, const std::string& nome, const Invocazione& inv, const Atteso& atteso);

}  // namespace prova
