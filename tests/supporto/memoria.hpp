// An allocation seam for the tests: this test program replaces the global
// operator new so that one chosen allocation fails with std::bad_alloc.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <utility>

#include "common.hpp"

namespace prova {

// The k-th allocation from now on, in any thread, fails (k = 0 is the next
// one), once; a negative k lets every allocation succeed.
void FallisciAllocazione(long k);

// Whether the allocation that FallisciAllocazione chose has been made.
bool AllocazioneFallita();

// What each failed allocation became on its way to main.
struct Fallimenti {
  std::set<std::string> messaggi;  // the texts of the failures, or MEMORIA for a bare bad_alloc
  long allocazioni = 0;            // allocations made by one run without failures
};

// Runs f(prepara()) once for every allocation that f makes, with that
// allocation failing; prepara itself always succeeds. Each failure must
// arrive as a memory failure with status EXIT_MEMORY or as a bare
// std::bad_alloc, which main reports as MEMORIA, unless f can do without
// what it asked for (a thread of its own): then f carries on, and so does
// the count.
template <class Prepara, class F>
Fallimenti OgniAllocazioneFallita(Prepara prepara, F f) {
  Fallimenti esito;
  for (long k = 0;; ++k) {
    auto dati = prepara();
    FallisciAllocazione(k);
    try {
      f(std::move(dati));
      const bool fallita = AllocazioneFallita();
      FallisciAllocazione(-1);
      if (!fallita) {
        esito.allocazioni = k;
        return esito;
      }
    } catch (const comune::Failure& errore) {
      FallisciAllocazione(-1);
      if (errore.status() != comune::EXIT_MEMORY) {
        // Not a failed allocation at all: going on would only fail again.
        ADD_FAILURE() << "allocation " << k << ": " << errore.message();
        return esito;
      }
      esito.messaggi.insert(errore.message());
    } catch (const std::bad_alloc&) {
      FallisciAllocazione(-1);
      esito.messaggi.insert(std::string(comune::messaggi::MEMORIA));
    }
  }
}

template <class F>
Fallimenti OgniAllocazioneFallita(F f) {
  return OgniAllocazioneFallita([] { return 0; }, [&](int) { f(); });
}

}  // namespace prova
