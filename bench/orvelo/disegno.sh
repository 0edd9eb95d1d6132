#!/usr/bin/env bash
# The drawing benchmark: builds in release mode, writes the point files, and
# runs orvelo-disegna beside orvelo-sol on the same files of 10^6 points in
# the same run, both writing to a file. Prints table rows.
#   bash bench/orvelo/disegno.sh [data directory]
# The document's title is compared with orvelo-sol's report.
set -euo pipefail
radice="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../misura.sh
source "$radice/bench/misura.sh"
dati="${1:-$costruzione/dati-orvelo}"
costruisci orvelo-sol orvelo-disegna orvelo-genera
sol="$costruzione/orvelo-sol/orvelo-sol"
disegna="$costruzione/orvelo-disegna/orvelo-disegna"
genera="$costruzione/bench/orvelo/orvelo-genera"
mkdir -p "$dati"

for tipo in uniforme intero; do
  f="$dati/$tipo-1000000.txt"
  [[ -f "$f" ]] || "$genera" "$tipo" 1000000 >"$f"
  misura_programma "$dati/sol.out" "$sol" "$f"
  t_sol="$secondi"
  misura_programma "$dati/disegno.svg" "$disegna" "$f"
  titolo=$(sed -n 's|^<title>\(.*\)</title>$|\1|p' "$dati/disegno.svg")
  [[ $titolo == "$(cat "$dati/sol.out")" ]] || { echo "the title differs from orvelo-sol's report" >&2; exit 1; }
  byte=$(stat -c %s "$dati/disegno.svg")
  echo "| orvelo-disegna 10^6 | $tipo, $byte B out | $secondi | orvelo-sol, same file | $t_sol | $(rapporto "$secondi" "$t_sol") | ≤ 4x | $mib |"
done
rm -f "$dati/sol.out" "$dati/disegno.svg"
