// The tour-drawing program's work once the points are read: the tour, its
// length as orvelo-sol reports it, and its picture.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "punti.hpp"

// The length of the tour `ordine` through `punti`, summed as the tour sums it
// (legs in tour order, the leg back to point 1 last), so that the report
// built from it has the same bytes as orvelo-sol's.
double LunghezzaPercorso(const Punti& punti, std::span<const std::uint32_t> ordine);

// The SVG document of the tour through `punti` (at least one point), built
// on up to `fili` threads, with orvelo-sol's report for the same points,
// without its line break, as title and caption.
std::string DisegnaPercorso(const Punti& punti, unsigned fili);
