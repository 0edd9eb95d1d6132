// Definitions shared by every program of the set: limits, exit statuses, the
// 1-based integer vector, the failure that travels to main, block reading of
// input files with the decimal integer conversion, and checked output.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The longest file name accepted on a command line, in bytes.
inline constexpr std::size_t NAME_LENGTH = 255;

inline constexpr int EXIT_COMMANDLINE = 1;
inline constexpr int EXIT_FILEACCESS = 2;
inline constexpr int EXIT_MEMORY = 3;
inline constexpr int EXIT_FILEFORMAT = 4;

// An allocator that leaves an element it is given no value for as it finds
// it: a vector sized for values that are about to be written then skips
// writing zeros over all of them first.
template <class T>
struct SenzaZeri : std::allocator<T> {
  SenzaZeri() = default;
  template <class U>
  explicit SenzaZeri(const SenzaZeri<U>& /*altro*/) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

// A vector of 32-bit values numbered from 1: value k sits at index k and
// element 0 is never a value, so a vector of n values holds n + 1 elements.
class vint {
 public:
  vint() = default;
  // n values, all zero.
  explicit vint(std::size_t n) : v_(n + 1, 0) {}

  // n values left unset, for a caller that writes every one of them.
  static vint DaScrivere(std::size_t n) {
    vint v;
    v.v_.resize(n + 1);
    return v;
  }

  std::int32_t& operator[](std::size_t k) { return v_[k]; }
  std::int32_t operator[](std::size_t k) const { return v_[k]; }

  // The number of values, element 0 excluded.
  [[nodiscard]] std::size_t size() const { return v_.empty() ? 0 : v_.size() - 1; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  void push_back(std::int32_t value) {
    if (v_.empty()) v_.push_back(0);
    v_.push_back(value);
  }
  void reserve(std::size_t n) { v_.reserve(n + 1); }
  // Gives the storage back: the vector is empty afterwards.
  void libera() noexcept { Valori().swap(v_); }

  // The values 1..n, in order.
  [[nodiscard]] std::span<std::int32_t> values() { return v_.empty() ? std::span<std::int32_t>() : std::span(v_).subspan(1); }
  [[nodiscard]] std::span<const std::int32_t> values() const {
    return v_.empty() ? std::span<const std::int32_t>() : std::span(v_).subspan(1);
  }

  friend bool operator==(const vint& a, const vint& b) { return std::ranges::equal(a.values(), b.values()); }

 private:
  using Valori = std::vector<std::int32_t, SenzaZeri<std::int32_t>>;
  // Empty until the first value, so that an empty vector allocates nothing.
  Valori v_;
};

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

// The texts that more than one program uses. Each returns the failure ready
// to throw, so that the wording lives in one place for programs and tests.
namespace messaggi {

inline constexpr std::string_view LINEA_COMANDO = "Linea di comando errata!\n";

inline Failure NomeTroppoLungo(int status) {
  return {status, "Nome di file troppo lungo: al massimo " + std::to_string(NAME_LENGTH) +
                      " caratteri!\n"};
}
inline Failure Apertura(std::string_view nome) {
  return {EXIT_FILEACCESS, "Errore nell'apertura del file " + std::string(nome) + "!\n"};
}
inline Failure Lettura(std::string_view nome) {
  return {EXIT_FILEACCESS, "Errore nella lettura del file " + std::string(nome) + "!\n"};
}
inline Failure Scrittura() { return {EXIT_FILEACCESS, "Errore nella scrittura dei risultati!\n"}; }
inline Failure Memoria(std::string_view cosa) {
  return {EXIT_MEMORY, "Memoria insufficiente per allocare " + std::string(cosa) + "!\n"};
}
// Any allocation that has no name of its own.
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

// Whitespace as the C locale's isspace sees it: blank, \t, \n, \v, \f, \r.
constexpr bool Spazio(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool Cifra(unsigned char c) { return c >= '0' && c <= '9'; }

// An input file read in blocks of a fixed size. The unread bytes of the
// current block are [p, e); Ricarica replaces them with the next block.
class LettoreBlocchi {
 public:
  static constexpr std::size_t BLOCCO = std::size_t{1} << 20;
  static constexpr std::size_t ALLINEAMENTO = 64;

  explicit LettoreBlocchi(std::string nome, std::size_t blocco = BLOCCO)
      : nome_(std::move(nome)), fd_(::open(nome_.c_str(), O_RDONLY | O_CLOEXEC)), proprio_(true) {
    if (fd_ < 0) throw messaggi::Apertura(nome_);
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) dimensione_ = static_cast<std::uint64_t>(st.st_size);
    try {
      Prepara(blocco);
    } catch (...) {
      ::close(fd_);
      throw;
    }
  }

  // The bytes [da, a) of the regular file that `file` reads, on a reader of
  // their own: several of them can read one file from as many threads.
  LettoreBlocchi(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t a, std::size_t blocco = BLOCCO)
      : nome_(file.nome_), fd_(file.fd_), proprio_(false), letti_(da), fine_(a) {
    Prepara(blocco);
  }
  LettoreBlocchi(const LettoreBlocchi&) = delete;
  LettoreBlocchi& operator=(const LettoreBlocchi&) = delete;
  ~LettoreBlocchi() {
    if (proprio_) ::close(fd_);
  }

  // Reads the next block; false at the end of the file. A read error (the
  // name of a directory, a failing device) is a failure, never an end.
  bool Ricarica() {
    for (;;) {
      const ssize_t n = fine_ ? Leggi(*fine_) : ::read(fd_, blocco_.data(), blocco_.size());
      if (n > 0) {
        letti_ += static_cast<std::uint64_t>(n);
        p = blocco_.data();
        e = p + n;
        return true;
      }
      if (n == 0) {
        p = e = blocco_.data();
        return false;
      }
      if (errno != EINTR) throw messaggi::Lettura(nome_);
    }
  }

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
  void Prepara(std::size_t blocco) {
    // The block starts on a cache line: the kernel copies into a buffer
    // that is not 32-byte aligned several times more slowly.
    const std::size_t n = std::max<std::size_t>(blocco, 1);
    buffer_ = Alloca("il buffer di lettura", [&] { return std::vector<char>(n + ALLINEAMENTO - 1); });
    void* inizio = buffer_.data();
    std::size_t spazio = buffer_.size();
    blocco_ = std::span<char>(static_cast<char*>(std::align(ALLINEAMENTO, n, inizio, spazio)), n);
    p = e = blocco_.data();
  }

  // The next block of a range that ends at byte `a`.
  ssize_t Leggi(std::uint64_t a) {
    if (letti_ >= a) return 0;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(blocco_.size(), a - letti_));
    return ::pread(fd_, blocco_.data(), n, static_cast<off_t>(letti_));
  }

  std::string nome_;
  int fd_;
  bool proprio_;  // whether fd_ is this reader's to close
  std::optional<std::uint64_t> dimensione_;
  std::uint64_t letti_ = 0;            // the offset of e in the file
  std::optional<std::uint64_t> fine_;  // for a range, where it ends
  std::vector<char> buffer_;
  std::span<char> blocco_;  // the aligned part of buffer_ that reads fill
};

enum class Conversione { Valore, Fine, NonIntero, FuoriIntervallo };

// One decimal integer conversion in general: a number at a block's edge,
// or of any number of digits.
[[gnu::noinline]] inline Conversione LeggiInteroLento(LettoreBlocchi& in, std::int32_t& valore) {
  for (;;) {
    while (in.p != in.e && Spazio(static_cast<unsigned char>(*in.p))) ++in.p;
    if (in.p != in.e) break;
    if (!in.Ricarica()) return Conversione::Fine;
  }
  const bool negativo = *in.p == '-';
  if (*in.p == '-' || *in.p == '+') {
    ++in.p;
    if (in.p == in.e && !in.Ricarica()) return Conversione::NonIntero;
  }
  if (!Cifra(static_cast<unsigned char>(*in.p))) return Conversione::NonIntero;
  // Clamped just past the range, so that any number of digits is safe.
  constexpr std::uint64_t limite = std::uint64_t{1} << 31;
  std::uint64_t v = 0;
  bool fuori = false;
  for (;;) {
    const char* p = in.p;
    const char* const e = in.e;
    while (p != e && Cifra(static_cast<unsigned char>(*p))) {
      v = v * 10 + static_cast<std::uint64_t>(*p - '0');
      if (v > limite) {
        fuori = true;
        v = limite;
      }
      ++p;
    }
    in.p = p;
    if (p != e || !in.Ricarica()) break;
  }
  if (fuori || v > limite - (negativo ? 0 : 1)) return Conversione::FuoriIntervallo;
  valore = negativo ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
  return Conversione::Valore;
}

// One decimal integer conversion: skip whitespace, an optional sign, then
// decimal digits. Fine when only whitespace is left, NonIntero when the next
// character cannot begin an integer (nothing after it is consumed), and
// FuoriIntervallo for digits outside the 32-bit range, which are consumed.
//
// The common case is inline: a number of at most ten digits that ends inside
// the block, read without looking for the block's end at every byte.
[[gnu::always_inline]] inline Conversione LeggiIntero(LettoreBlocchi& in, std::int32_t& valore) {
  const char* p = in.p;
  const char* const e = in.e;
  while (p != e && Spazio(static_cast<unsigned char>(*p))) ++p;
  if (e - p >= 12) {
    const bool negativo = *p == '-';
    const char* cifre = p + static_cast<std::ptrdiff_t>(*p == '-' || *p == '+');
    const char* q = cifre;
    std::uint64_t v = 0;
    while (q - cifre < 10 && Cifra(static_cast<unsigned char>(*q))) v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
    if (q != cifre && !Cifra(static_cast<unsigned char>(*q))) {
      in.p = q;
      if (v > (std::uint64_t{1} << 31) - (negativo ? 0 : 1)) return Conversione::FuoriIntervallo;
      valore = negativo ? static_cast<std::int32_t>(-static_cast<std::int64_t>(v)) : static_cast<std::int32_t>(v);
      return Conversione::Valore;
    }
  }
  // No digit, eleven digits or more, or too near the block's end: the general
  // path starts again after the whitespace.
  in.p = p;
  return LeggiInteroLento(in, valore);
}

// Standard output written in large blocks, each write checked: a result that
// cannot be written is a failure, never a success.
inline void Scrivi(std::string_view testo) {
  if (!testo.empty() && std::fwrite(testo.data(), 1, testo.size(), stdout) != testo.size()) {
    throw messaggi::Scrittura();
  }
}

// The one frame of every main: run the program, make sure that all output has
// reached its file, and turn a failure into its message and exit status.
template <class Programma>
int Esegui(Programma&& programma) noexcept {
  try {
    try {
      std::forward<Programma>(programma)();
      if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) throw messaggi::Scrittura();
      return 0;
    } catch (const Failure& f) {
      // Standard error is the last resort: when it fails too, the status
      // alone is left to tell.
      (void)std::fputs(f.what(), stderr);
      return f.status();
    }
  } catch (const std::exception&) {
    // Only an allocation can fail here: a message that could not be composed.
    (void)std::fputs(messaggi::MEMORIA.data(), stderr);
    return EXIT_MEMORY;
  }
}
