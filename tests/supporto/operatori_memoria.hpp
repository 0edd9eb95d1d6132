// The global allocation functions as the tests' allocation seams replace
// them: every operator new takes memory from malloc (aligned_alloc for a
// type aligned past it), unless the seam that the program links says that
// this allocation is the one to fail.
#pragma once

namespace prova {

// Defined by the seam: whether the allocation being made now is to fail
// with std::bad_alloc. Called once for every allocation, from any thread.
bool AllocazioneDaFallire();

}  // namespace prova
