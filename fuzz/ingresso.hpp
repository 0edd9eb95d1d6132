// What the fuzz targets share: the input bytes as a file that the readers
// open by name, and the check that ends the run when two answers disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

// A disagreement or an impossible outcome: libFuzzer keeps the input that
// led here as a crash.
[[noreturn]] inline void Disaccordo(std::string_view cosa) {
  std::fprintf(stderr, "disaccordo: %.*s\n", static_cast<int>(cosa.size()), cosa.data());
  std::abort();
}

inline void Esigi(bool condizione, std::string_view cosa) {
  if (!condizione) Disaccordo(cosa);
}

// The bytes as a file with a name, for as long as the object lives: a file in
// memory, or the read end of a pipe whose writer has already closed it, so
// that the readers see a stream of unknown size. A pipe that cannot hold the
// bytes at once falls back to the file in memory; `tubo()` says which it is.
class File {
 public:
  File(std::string_view dati, bool tubo) {
    if (tubo && ApriTubo(dati)) return;
    fd_ = ::memfd_create("ingresso", MFD_CLOEXEC);
    if (fd_ < 0 || !ScriviTutto(fd_, dati)) Disaccordo("il file in memoria non si crea");
    tubo_ = false;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { ::close(fd_); }

  // A name that opens the bytes afresh, from their start.
  [[nodiscard]] std::string nome() const { return "/proc/self/fd/" + std::to_string(fd_); }
  [[nodiscard]] bool tubo() const { return tubo_; }

 private:
  static bool ScriviTutto(int fd, std::string_view dati) {
    while (!dati.empty()) {
      const ssize_t n = ::write(fd, dati.data(), dati.size());
      if (n <= 0) return false;
      dati.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  bool ApriTubo(std::string_view dati) {
    int estremi[2] = {-1, -1};
    if (::pipe2(estremi, O_CLOEXEC) != 0) return false;
    const int capacita = ::fcntl(estremi[1], F_GETPIPE_SZ);
    if (capacita < 0 || dati.size() > static_cast<std::size_t>(capacita) || !ScriviTutto(estremi[1], dati)) {
      ::close(estremi[0]);
      ::close(estremi[1]);
      return false;
    }
    ::close(estremi[1]);
    fd_ = estremi[0];
    tubo_ = true;
    return true;
  }

  int fd_ = -1;
  bool tubo_ = false;
};

// The first byte of an input chooses how it is read; the rest is the text.
struct Ingresso {
  std::uint8_t scelta = 0;
  std::string_view testo;
};

inline Ingresso Dividi(const std::uint8_t* dati, std::size_t n) {
  if (n == 0) return {};
  return {dati[0], std::string_view(reinterpret_cast<const char*>(dati) + 1, n - 1)};
}

}  // namespace fuzz
