// One run of a program with a time limit: both output streams captured, the
// program killed past the limit, and always reaped before the call returns.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace verifica {

enum class Fine {
  Uscito,       // it ended by itself, with an exit status
  Segnale,      // a signal ended it
  TempoScaduto  // it was still running at the limit and was killed
};

// What is kept of each output stream. A program that prints without end
// cannot fill the checker's memory; the rest is counted and dropped.
inline constexpr std::size_t CATTURA = std::size_t{64} << 10;

struct Esecuzione {
  Fine fine = Fine::Uscito;
  int codice = 0;             // the exit status, or the signal's number
  std::string out;            // the first CATTURA bytes of standard output
  std::string err;            // the first CATTURA bytes of standard error
  std::uint64_t byteOut = 0;  // every byte written on standard output
  std::uint64_t byteErr = 0;  // every byte written on standard error
};

// Runs `programma` with `argomenti` (argv[1] on) in the directory
// `cartella`, standard input from /dev/null, for at most `limite`. A program
// that cannot be started, or a run that cannot be watched, is a failure with
// status ESITO_IMPOSSIBILE.
Esecuzione Lancia(const std::string& programma, const std::vector<std::string>& argomenti,
                  const std::filesystem::path& cartella, std::chrono::milliseconds limite);

}  // namespace verifica
