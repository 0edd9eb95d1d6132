// Loaded with LD_PRELOAD into a built program, so that an end-to-end test can
// make its memory run out without touching the program:
//   PROVA_ALLOCAZIONE=k  the k-th call of operator new from the start of the
//                        process (k = 0 is the first, in any thread) throws
//                        std::bad_alloc, and creates the file PROVA_SEGNALE
//                        names, so that the test knows that there was one;
//   PROVA_MEMORIA=n      the address space is limited to what the process has
//                        mapped when this library starts, plus n bytes.
// Test-only state: the product itself has no global state.
#include <atomic>
#include <cstdlib>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "operatori_memoria.hpp"

namespace {

long Numero(const char* variabile) {
  const char* valore = std::getenv(variabile);
  return valore == nullptr ? -1 : std::strtol(valore, nullptr, 10);
}

std::atomic<long> chiamate{0};

// The size of the address space now, in bytes: the first field of
// /proc/self/statm, in pages. Read without allocating.
long SpazioMappato() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char testo[64] = {};
  const ssize_t letti = ::read(fd, testo, sizeof testo - 1);
  ::close(fd);
  if (letti <= 0) return -1;
  return std::strtol(testo, nullptr, 10) * ::sysconf(_SC_PAGESIZE);
}

[[gnu::constructor]] void LimitaMemoria() {
  const long in_piu = Numero("PROVA_MEMORIA");
  const long mappato = SpazioMappato();
  if (in_piu < 0 || mappato < 0) return;
  rlimit limite{};
  if (::getrlimit(RLIMIT_AS, &limite) != 0) return;
  limite.rlim_cur = static_cast<rlim_t>(mappato + in_piu);
  (void)::setrlimit(RLIMIT_AS, &limite);
}

}  // namespace

bool prova::AllocazioneDaFallire() {
  // Read on the first call, which may come before this library's own
  // constructors have run.
  static const long scelta = Numero("PROVA_ALLOCAZIONE");
  if (chiamate.fetch_add(1) != scelta) return false;
  if (const char* segnale = std::getenv("PROVA_SEGNALE")) {
    const int fd = ::open(segnale, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  return true;
}
