// Loaded with LD_PRELOAD into a built program, so that an end-to-end test can
// cut a file short while the program reads it, at a read of its choosing:
//   PROVA_ACCORCIA=nome    the file, as the program's working directory names it
//   PROVA_RESTA=n          the bytes it keeps
//   PROVA_DOPO=k           the reads of it (read or pread, in any thread) that
//                          find it whole: the next one, and every one after
//                          it, find it cut.
// The reads go to the kernel directly, as the C library's would. Test-only
// state: the product itself has no global state.

// The C library's checked wrappers of read and pread are inline functions of
// the same names as the ones defined here.
#undef _FORTIFY_SOURCE

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Taglio {
  const char* nome = std::getenv("PROVA_ACCORCIA");
  long resta = std::strtol(Valore("PROVA_RESTA"), nullptr, 10);
  long dopo = std::strtol(Valore("PROVA_DOPO"), nullptr, 10);
  struct stat file {};
  bool attivo = nome != nullptr && ::stat(nome, &file) == 0;
  std::mutex mutex;
  long letture = 0;

  static const char* Valore(const char* variabile) {
    const char* v = std::getenv(variabile);
    return v == nullptr ? "0" : v;
  }
};

Taglio& Stato() {
  static Taglio taglio;
  return taglio;
}

// Counts a read of `fd`, and cuts the file before the read that comes after
// the first `dopo`: no read of it starts before the cut is made, or reads
// the bytes it lost.
void Conta(int fd) {
  Taglio& t = Stato();
  if (!t.attivo) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_dev != t.file.st_dev || st.st_ino != t.file.st_ino) return;
  const std::lock_guard<std::mutex> chiave(t.mutex);
  if (t.letture++ == t.dopo) (void)::truncate(t.nome, t.resta);
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buf, std::size_t n) {
  Conta(fd);
  return ::syscall(SYS_read, fd, buf, n);
}
ssize_t pread(int fd, void* buf, std::size_t n, off_t da) {
  Conta(fd);
  return ::syscall(SYS_pread64, fd, buf, n, da);
}
ssize_t pread64(int fd, void* buf, std::size_t n, off_t da) { return pread(fd, buf, n, da); }
// What _FORTIFY_SOURCE calls where it knows the buffer's size.
ssize_t __read_chk(int fd, void* buf, std::size_t n, std::size_t /*dimensione*/) { return read(fd, buf, n); }
ssize_t __pread_chk(int fd, void* buf, std::size_t n, off_t da, std::size_t /*dimensione*/) {
  return pread(fd, buf, n, da);
}
ssize_t __pread64_chk(int fd, void* buf, std::size_t n, off_t da, std::size_t /*dimensione*/) {
  return pread(fd, buf, n, da);
}
}
