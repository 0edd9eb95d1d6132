// Memory handed back to the system while it is still allocated: the pages of
// a large buffer that a pass has read for the last time, so that a pass that
// copies one buffer into another holds little more than one of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace comune {

// Gives back the pages that lie wholly within the `byte` bytes from
// `inizio`, which the caller will not read again; reading them would give
// zeros. The pages that the range shares with memory outside it stay, so
// that the allocator's own words around a buffer are never touched.
inline void Rilascia(void* inizio, std::size_t byte) {
  const long lunga = ::sysconf(_SC_PAGESIZE);
  if (lunga <= 0) return;
  const auto pagina = static_cast<std::size_t>(lunga);
  auto* const base = static_cast<char*>(inizio);
  const std::size_t avanti = (pagina - reinterpret_cast<std::uintptr_t>(base) % pagina) % pagina;
  if (byte <= avanti) return;
  const std::size_t pagine = (byte - avanti) / pagina * pagina;
  // Advice, not a promise: where it is not taken the pages simply stay.
  if (pagine > 0) (void)::madvise(base + avanti, pagine, MADV_DONTNEED);
}

}  // namespace comune
