// Work shared among threads. Every thread of the program is started here,
// by the caller of these helpers, and never more at once than the count the
// caller gives: that count is decided once, in main, from the CPUs that the
// process may run on.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace comune {

// The CPUs that the process may run on: its affinity mask, which taskset and
// a container's CPU set restrict; at least 1.
inline unsigned FiliDisponibili() {
  // The mask may be larger than the default cpu_set_t: grow it until the
  // kernel accepts it.
  for (std::size_t cpu = 1024; cpu <= (std::size_t{1} << 20); cpu *= 2) {
    std::vector<unsigned long> maschera(CPU_ALLOC_SIZE(cpu) / sizeof(unsigned long) + 1);
    const std::size_t byte = maschera.size() * sizeof(unsigned long);
    auto* insieme = reinterpret_cast<cpu_set_t*>(maschera.data());
    if (::sched_getaffinity(0, byte, insieme) == 0) {
      return static_cast<unsigned>(std::max(1, CPU_COUNT_S(byte, insieme)));
    }
  }
  return std::max(1U, std::thread::hardware_concurrency());
}

// The stack of every thread started here. The work on these threads needs
// little of it, while the default size (8 MiB, reserved whether used or
// not) would count many times over against a limit on the address space.
inline constexpr std::size_t PILA = std::size_t{1} << 20;

template <class Lavoro>
void* Avvia(void* lavoro) {
  (*static_cast<const Lavoro*>(lavoro))();
  return nullptr;
}

// Runs `lavora` on `quanti` threads, this one among them, and returns once
// every one is done; when no more threads can be had, on those there are.
// `lavora` must not throw. The threads allocate nothing to start, so that
// the allocator never sets up memory of their own for them.
template <class Lavoro>
void SuPiuFili(std::uint64_t quanti, const Lavoro& lavora) {
  std::vector<pthread_t> fili;
  try {
    fili.reserve(static_cast<std::size_t>(std::max<std::uint64_t>(quanti, 1) - 1));
  } catch (const std::exception&) {
    // Fewer threads share the same work.
  }
  // They are joined when it goes, after this thread's share.
  struct Attesa {
    std::vector<pthread_t>& fili;
    explicit Attesa(std::vector<pthread_t>& f) : fili(f) {}
    Attesa(const Attesa&) = delete;
    Attesa& operator=(const Attesa&) = delete;
    ~Attesa() {
      for (const pthread_t f : fili) ::pthread_join(f, nullptr);
    }
  } attesa(fili);
  pthread_attr_t attributi;
  if (::pthread_attr_init(&attributi) == 0) {
    (void)::pthread_attr_setstacksize(&attributi, PILA);
    // Never past the room reserved: a push_back that allocated could throw.
    while (fili.size() + 1 < quanti && fili.size() < fili.capacity()) {
      pthread_t f{};
      if (::pthread_create(&f, &attributi, &Avvia<Lavoro>, const_cast<void*>(static_cast<const void*>(&lavora))) != 0) {
        break;
      }
      fili.push_back(f);
    }
    (void)::pthread_attr_destroy(&attributi);
  }
  lavora();
}

// Runs `primo` on a thread of its own and `secondo` on this one, then waits
// for both; when no thread can be had, runs both here, one after the other.
// Neither may throw.
template <class Primo, class Secondo>
void InParallelo(const Primo& primo, const Secondo& secondo) {
  pthread_attr_t attributi;
  pthread_t f{};
  bool avviato = false;
  if (::pthread_attr_init(&attributi) == 0) {
    (void)::pthread_attr_setstacksize(&attributi, PILA);
    avviato = ::pthread_create(&f, &attributi, &Avvia<Primo>, const_cast<void*>(static_cast<const void*>(&primo))) == 0;
    (void)::pthread_attr_destroy(&attributi);
  }
  if (!avviato) primo();
  secondo();
  if (avviato) ::pthread_join(f, nullptr);
}

// Calls fai(t) for t = 0, 1, 2, ... below `quanti`, on up to `fili` threads
// that take the t in increasing order, until a call returns false: from then
// on no t is handed out, but every t already handed out is still done. The
// pieces done are therefore always 0 to some k, each once, whatever the
// threads' timing.
template <class Fai>
void OgniPezzoFinche(std::size_t quanti, std::uint64_t fili, const Fai& fai) {
  std::atomic<std::size_t> prossimo{0};
  // A piece that throws stops the handout like one that returns false; the
  // first exception goes on to the caller once every thread is done.
  std::exception_ptr errore;
  std::atomic_flag preso;
  SuPiuFili(std::min<std::uint64_t>(fili, quanti), [&]() noexcept {
    for (std::size_t t; (t = prossimo.fetch_add(1)) < quanti;) {
      try {
        if (!fai(t)) prossimo.store(quanti);
      } catch (...) {
        if (!preso.test_and_set()) errore = std::current_exception();
        prossimo.store(quanti);
      }
    }
  });
  if (errore) std::rethrow_exception(errore);
}

// Calls fai(t) once for every t in [0, quanti), on up to `fili` threads that
// take the t in increasing order.
template <class Fai>
void OgniPezzo(std::size_t quanti, std::uint64_t fili, const Fai& fai) {
  OgniPezzoFinche(quanti, fili, [&](std::size_t t) {
    fai(t);
    return true;
  });
}

}  // namespace comune
