// What every program of the set shares: the limits and exit statuses, the
// failure that travels to main with its message, the copy of a file name
// from the command line, checked output, and the one frame of main.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace comune {

// The longest file name accepted on a command line, in bytes.
inline constexpr std::size_t NAME_LENGTH = 255;

inline constexpr int EXIT_COMMANDLINE = 1;
inline constexpr int EXIT_FILEACCESS = 2;
inline constexpr int EXIT_MEMORY = 3;
inline constexpr int EXIT_FILEFORMAT = 4;
// What reaches main without a message of its own: a fault of the program,
// not of its input, reported rather than left to crash it (sysexits' value).
inline constexpr int EXIT_INTERNAL = 70;

// A failure on its way to main: the exit status and the exact text that main
// writes to standard error.
class Failure : public std::exception {
 public:
  Failure(int status, std::string message) : status_(status), message_(std::move(message)) {}
  [[nodiscard]] int status() const noexcept { return status_; }
  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  [[nodiscard]] const char* what() const noexcept override { return message_.c_str(); }

 private:
  int status_;
  std::string message_;
};

// A file name as the messages show it: its control characters (bytes below
// 0x20, and 0x7f) written as a backslash and three octal digits, so that a
// name cannot drive the terminal the message is shown on; any other byte as
// it is.
inline std::string NomeVisibile(std::string_view nome) {
  std::string visibile;
  visibile.reserve(nome.size());
  for (const char c : nome) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7f) {
      visibile += c;
      continue;
    }
    visibile += '\\';
    visibile += static_cast<char>('0' + (b >> 6));
    visibile += static_cast<char>('0' + ((b >> 3) & 7));
    visibile += static_cast<char>('0' + (b & 7));
  }
  return visibile;
}

// The texts that more than one program uses. Each returns the failure ready
// to throw, so that the wording lives in one place.
namespace messaggi {

inline constexpr std::string_view LINEA_COMANDO = "Linea di comando errata!\n";

inline Failure NomeTroppoLungo(int status) {
  return {status, "Nome di file troppo lungo: al massimo " + std::to_string(NAME_LENGTH) + " caratteri!\n"};
}
inline Failure Apertura(std::string_view nome) {
  return {EXIT_FILEACCESS, "Errore nell'apertura del file " + NomeVisibile(nome) + "!\n"};
}
inline Failure Lettura(std::string_view nome) {
  return {EXIT_FILEACCESS, "Errore nella lettura del file " + NomeVisibile(nome) + "!\n"};
}
inline Failure Scrittura() { return {EXIT_FILEACCESS, "Errore nella scrittura dei risultati!\n"}; }
inline Failure Memoria(std::string_view cosa) {
  return {EXIT_MEMORY, "Memoria insufficiente per allocare " + std::string(cosa) + "!\n"};
}
// An allocation that has no name of its own.
inline constexpr std::string_view MEMORIA = "Memoria insufficiente!\n";

}  // namespace messaggi

// Runs f, turning a failed allocation into the memory failure for `cosa`.
template <class F>
decltype(auto) Alloca(std::string_view cosa, F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const std::bad_alloc&) {
    throw messaggi::Memoria(cosa);
  } catch (const std::length_error&) {
    throw messaggi::Memoria(cosa);
  }
}

// A file name from the command line, refused rather than cut when it is
// longer than NAME_LENGTH: a shortened name could open another file.
inline std::string CopiaNome(std::string_view argomento, int status) {
  if (argomento.size() > NAME_LENGTH) throw messaggi::NomeTroppoLungo(status);
  return std::string(argomento);
}

// Pieces of standard output from this size up go straight to its file
// descriptor, once stdio has passed on what it holds: through stdio, each
// would cost two writes and a copy of its tail into stdio's buffer.
inline constexpr std::size_t SCRITTURA_DIRETTA = std::size_t{64} << 10;

// Standard output, each write checked: a result that cannot be written is a
// failure, never a success.
inline void Scrivi(std::string_view testo) {
  if (testo.size() < SCRITTURA_DIRETTA) {
    if (!testo.empty() && std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size()) {
      throw messaggi::Scrittura();
    }
    return;
  }
  if (std::fflush(stdout) != 0) throw messaggi::Scrittura();
  const int fd = ::fileno(stdout);
  while (!testo.empty()) {
    const ssize_t n = ::write(fd, testo.data(), testo.size());
    if (n < 0 && errno == EINTR) continue;
    // Nothing written of a piece that is not empty is a failure too: it
    // would otherwise be tried for ever.
    if (n <= 0) throw messaggi::Scrittura();
    testo.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The one frame of every main: run the program, make sure that all output has
// reached its file, and turn a failure into its message and exit status.
// Standard error is the last resort: when writing to it fails too, the status
// alone is left to tell.
template <class Programma>
int Esegui(Programma&& programma) noexcept {
  try {
    try {
      std::forward<Programma>(programma)();
      if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) throw messaggi::Scrittura();
      return 0;
    } catch (const Failure& f) {
      (void)std::fputs(f.what(), stderr);
      return f.status();
    }
  } catch (const std::bad_alloc&) {
    // An allocation without a name of its own, or one made while the
    // message of a failure was being composed.
    (void)std::fputs(messaggi::MEMORIA.data(), stderr);
    return EXIT_MEMORY;
  } catch (const std::length_error&) {
    (void)std::fputs(messaggi::MEMORIA.data(), stderr);
    return EXIT_MEMORY;
  } catch (const std::exception& e) {
    (void)std::fputs("Errore interno: ", stderr);
    (void)std::fputs(e.what(), stderr);
    (void)std::fputs("!\n", stderr);
    return EXIT_INTERNAL;
  }
}

}  // namespace comune
