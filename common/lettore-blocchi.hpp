// Input files read in blocks of a fixed size, the way every reader of the set
// takes its file in: any file the name opens, a pipe as well as a regular
// file, with read errors reported and never taken for the end. A file ends
// where a read finds nothing more, never where its size says: a file may grow
// while it is read. A regular file that ends before the size it reported
// when it was opened has shrunk while it was read, and the bytes it lost may
// have been anything: a read that meets that end is a read error, never the
// end. The files of the kernel's own file systems report a size that says
// nothing of what they hold (0 bytes in /proc, a page in /sys): they are read
// as a pipe is.
#pragma once

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "common.hpp"

namespace comune {

// Whitespace as the C locale's isspace sees it: blank, \t, \n, \v, \f, \r.
constexpr bool Spazio(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool Cifra(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether the file open as `fd` lies on one of the file systems whose files
// the kernel writes as they are read, and whose sizes are made up.
inline bool DelKernel(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// What a failed allocation of the memory that a file is read into is
// called in its message.
inline constexpr std::string_view BUFFER_LETTURA = "il buffer di lettura";

// Memory for the blocks of a LettoreBlocchi: its aligned part is what the
// reads fill. The block starts on a cache line: the kernel copies into a
// buffer that is not 32-byte aligned several times more slowly.
class BufferLettura {
 public:
  static constexpr std::size_t ALLINEAMENTO = 64;

  BufferLettura() = default;
  explicit BufferLettura(std::size_t blocco)
      : memoria_(Alloca(BUFFER_LETTURA,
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

  // `dichiarata`, when given, stands for the size that a regular file
  // reports: a test's way to a file whose bytes outrun its size, or fall
  // short of it.
  explicit LettoreBlocchi(std::string nome, std::size_t blocco = BLOCCO_FILE,
                          std::optional<std::uint64_t> dichiarata = std::nullopt)
      : nome_(std::move(nome)), fd_(::open(nome_.c_str(), O_RDONLY | O_CLOEXEC)), proprio_(true) {
    if (fd_ < 0) throw messaggi::Apertura(nome_);
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && !DelKernel(fd_)) {
      dimensione_ = dichiarata.value_or(static_cast<std::uint64_t>(st.st_size));
    }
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
  // name of a directory, a failing device, an end before the bytes that the
  // file or the range announced) is a failure, never an end; a reader of a
  // range, which has no name to give, marks it instead and ends.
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
      if (n == 0 && letti_ >= Annunciati()) return false;
      if (n < 0 && errno == EINTR) continue;
      if (!proprio_) {
        errore_ = true;
        return false;
      }
      throw messaggi::Lettura(nome_);
    }
  }

  // Whether a reader of a range met a read error.
  [[nodiscard]] bool Errore() const { return errore_; }

  // For a regular file, the bytes not yet consumed from p on, as far as its
  // size tells: a hint for the parts and the memory, and the least that the
  // file must still hold, never where it ends.
  [[nodiscard]] std::optional<std::uint64_t> Rimanenti() const {
    if (!dimensione_) return std::nullopt;
    return *dimensione_ > Posizione() ? *dimensione_ - Posizione() : 0;
  }

  // Where p is in the file.
  [[nodiscard]] std::uint64_t Posizione() const { return letti_ - static_cast<std::uint64_t>(e - p); }

  [[nodiscard]] const std::string& nome() const { return nome_; }

  // For a regular file: the last byte at or after `da` and before `a` that
  // is whitespace, looked for back from `a` over at most FINESTRA bytes, or
  // `da` when there is none. The bytes before it can be read in parts as a
  // file that ends there, and the rest from it on as a pipe's: no token
  // spans it, and what precedes it decides nothing after it. A read error
  // here gives `da`, and leaves the error to the reading from there.
  static constexpr std::size_t FINESTRA = std::size_t{64} << 10;
  [[nodiscard]] std::uint64_t UltimoSpazio(std::uint64_t da, std::uint64_t a) const {
    std::array<char, 4096> pezzo{};
    for (std::uint64_t fine = a; fine > da && a - fine < FINESTRA;) {
      const std::uint64_t inizio = fine - std::min<std::uint64_t>(pezzo.size(), fine - da);
      const ssize_t n = ::pread(fd_, pezzo.data(), static_cast<std::size_t>(fine - inizio), static_cast<off_t>(inizio));
      if (n < 0 && errno == EINTR) continue;
      // Short of the bytes its size announced: the file has shrunk.
      if (n != static_cast<ssize_t>(fine - inizio)) return da;
      for (auto k = static_cast<std::size_t>(n); k > 0; --k) {
        if (Spazio(static_cast<unsigned char>(pezzo[k - 1]))) return inizio + k - 1;
      }
      fine = inizio;
    }
    return da;
  }

  // Goes on from byte `da` of a regular file, read in sequence to its end as
  // a pipe is: within the current block without a read, elsewhere after a
  // seek.
  void Riprendi(std::uint64_t da) {
    const std::uint64_t inizio = letti_ - static_cast<std::uint64_t>(e - blocco_.data());
    if (da >= inizio && da <= letti_) {
      p = e - (letti_ - da);
      return;
    }
    if (::lseek(fd_, static_cast<off_t>(da), SEEK_SET) < 0) throw messaggi::Lettura(nome_);
    letti_ = da;
    p = e = blocco_.data();
  }

  const char* p = nullptr;
  const char* e = nullptr;

 private:
  // Where the bytes end that the reads must find: a range's end, or the size
  // that a regular file reported when it was opened.
  [[nodiscard]] std::uint64_t Annunciati() const { return fine_.value_or(dimensione_.value_or(0)); }

  // The next block of a range that ends at byte `a`: 0 at `a`, and before
  // it only once the file has shrunk.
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
