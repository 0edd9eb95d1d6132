// Input files read in blocks of a fixed size, the way every reader of the set
// takes its file in: any file the name opens, a pipe as well as a regular
// file, with read errors reported and never taken for the end.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common.hpp"

namespace comune {

// Whitespace as the C locale's isspace sees it: blank, \t, \n, \v, \f, \r.
constexpr bool Spazio(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool Cifra(unsigned char c) { return c >= '0' && c <= '9'; }

// Memory for the blocks of a LettoreBlocchi: its aligned part is what the
// reads fill. The block starts on a cache line: the kernel copies into a
// buffer that is not 32-byte aligned several times more slowly.
class BufferLettura {
 public:
  static constexpr std::size_t ALLINEAMENTO = 64;

  BufferLettura() = default;
  explicit BufferLettura(std::size_t blocco)
      : memoria_(Alloca("il buffer di lettura",
                        [&] { return std::vector<char>(std::max<std::size_t>(blocco, 1) + ALLINEAMENTO - 1); })) {
    const std::size_t n = std::max<std::size_t>(blocco, 1);
    void* inizio = memoria_.data();
    std::size_t spazio = memoria_.size();
    blocco_ = std::span<char>(static_cast<char*>(std::align(ALLINEAMENTO, n, inizio, spazio)), n);
  }

  [[nodiscard]] std::span<char> blocco() const { return blocco_; }

 private:
  std::vector<char> memoria_;
  std::span<char> blocco_;
};

// An input file read in blocks of a fixed size. The unread bytes of the
// current block are [p, e); Ricarica replaces them with the next block.
class LettoreBlocchi {
 public:
  static constexpr std::size_t BLOCCO_FILE = std::size_t{1} << 20;

  explicit LettoreBlocchi(std::string nome, std::size_t blocco = BLOCCO_FILE)
      : nome_(std::move(nome)), fd_(::open(nome_.c_str(), O_RDONLY | O_CLOEXEC)), proprio_(true) {
    if (fd_ < 0) throw messaggi::Apertura(nome_);
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) dimensione_ = static_cast<std::uint64_t>(st.st_size);
    try {
      buffer_ = BufferLettura(blocco);
    } catch (...) {
      ::close(fd_);
      throw;
    }
    blocco_ = buffer_.blocco();
    p = e = blocco_.data();
  }

  // The bytes [da, a) of the regular file that `file` reads, on a reader of
  // their own that fills `blocco`, memory the caller owns: several of them
  // can read one file from as many threads, and allocate nothing.
  LettoreBlocchi(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t a, std::span<char> blocco)
      : fd_(file.fd_), proprio_(false), letti_(da), fine_(a), blocco_(blocco) {
    p = e = blocco_.data();
  }
  LettoreBlocchi(const LettoreBlocchi&) = delete;
  LettoreBlocchi& operator=(const LettoreBlocchi&) = delete;
  ~LettoreBlocchi() {
    if (proprio_) ::close(fd_);
  }

  // Reads the next block; false at the end of the file. A read error (the
  // name of a directory, a failing device) is a failure, never an end; a
  // reader of a range, which has no name to give, marks it instead and ends.
  bool Ricarica() {
    for (;;) {
      const ssize_t n = fine_ ? Leggi(*fine_) : ::read(fd_, blocco_.data(), blocco_.size());
      if (n > 0) {
        letti_ += static_cast<std::uint64_t>(n);
        p = blocco_.data();
        e = p + n;
        return true;
      }
      p = e = blocco_.data();
      if (n == 0) return false;
      if (errno == EINTR) continue;
      if (!proprio_) {
        errore_ = true;
        return false;
      }
      throw messaggi::Lettura(nome_);
    }
  }

  // Whether a reader of a range met a read error.
  [[nodiscard]] bool Errore() const { return errore_; }

  // For a regular file, the bytes not yet consumed from p on.
  [[nodiscard]] std::optional<std::uint64_t> Rimanenti() const {
    if (!dimensione_) return std::nullopt;
    return *dimensione_ > Posizione() ? *dimensione_ - Posizione() : 0;
  }

  // Where p is in the file.
  [[nodiscard]] std::uint64_t Posizione() const { return letti_ - static_cast<std::uint64_t>(e - p); }

  [[nodiscard]] const std::string& nome() const { return nome_; }

  const char* p = nullptr;
  const char* e = nullptr;

 private:
  // The next block of a range that ends at byte `a`.
  ssize_t Leggi(std::uint64_t a) {
    if (letti_ >= a) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(blocco_.size(), a - letti_));
    return ::pread(fd_, blocco_.data(), n, static_cast<off_t>(letti_));
  }

  std::string nome_;
  int fd_;
  bool proprio_;  // whether fd_ is this reader's to close, and its failures to report
  bool errore_ = false;
  std::optional<std::uint64_t> dimensione_;
  std::uint64_t letti_ = 0;            // the offset of e in the file
  std::optional<std::uint64_t> fine_;  // for a range, where it ends
  BufferLettura buffer_;               // for a whole file, its own blocks' memory
  std::span<char> blocco_;             // what reads fill
};

}  // namespace comune
