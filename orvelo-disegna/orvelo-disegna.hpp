// The tour-drawing program's work once the points are read: the tour, its
// length as orvelo-sol reports it, and its picture.
#pragma once

#include <string>

#include "punti.hpp"

namespace disegna {

// The SVG document of the tour through `punti` (at least one point), built
// on up to `fili` threads, with orvelo-sol's report for the same points,
// without its line break, as title and caption.
std::string DisegnaPercorso(orvelo::Punti punti, unsigned fili);

}  // namespace disegna
