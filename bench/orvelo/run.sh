#!/usr/bin/env bash
# The tour benchmark: builds in release mode, writes the point files, and runs
# orvelo-sol beside its yardsticks in the same run. Prints table rows.
#   bash bench/orvelo/run.sh [data directory]
# Yardsticks: the literal quadratic scan (10^5 uniform points), the program
# itself on 10^6 uniform points (every other kind of 10^6), and a bare scan
# that only adds up the integers of the same file (10^7 uniform points, the
# program on all CPUs, on two and on one, and 10^8 uniform points).
# Every result is compared with the yardstick's where both compute it.
# Beside each of the program's times stand its phases, from orvelo-fasi on
# the same file and CPUs, the fastest of three runs: reading, building the
# index, the tour, and the tour's nanoseconds a step.
set -euo pipefail
radice="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../misura.sh
source "$radice/bench/misura.sh"
dati="${1:-$costruzione/dati-orvelo}"
costruisci orvelo-sol orvelo-genera orvelo-letterale scansione-interi orvelo-fasi orvelo-latenza
programma="$costruzione/orvelo-sol/orvelo-sol"
fasi="$costruzione/bench/orvelo/orvelo-fasi"
letterale="$costruzione/bench/orvelo/orvelo-letterale"
scansione="$costruzione/bench/orvelo/scansione-interi"
genera="$costruzione/bench/orvelo/orvelo-genera"
mkdir -p "$dati"

# The phases of the fastest of three runs of orvelo-fasi on file $1, under
# taskset -c $2 when it is not empty: "read R, build B, tour T s (N ns a step)".
fasi() {
  local migliore="" riga
  for ((k = 0; k < 3; ++k)); do
    if [[ -n $2 ]]; then riga=$(taskset -c "$2" "$fasi" "$1" | head -1); else riga=$("$fasi" "$1" | head -1); fi
    if [[ -z $migliore ]] || awk -v a="$riga" -v b="$migliore" 'BEGIN { split(a, x, " +"); split(b, y, " +"); exit !(x[10] < y[10]) }'; then
      migliore="$riga"
    fi
  done
  awk -v r="$migliore" 'BEGIN { split(r, x, " +"); printf "read %s, build %s, tour %s s (%s ns a step)", x[4], x[6], x[8], x[12] }'
}

punti() {  # kind, count: the file's name, written once
  local f="$dati/$1-$2.txt"
  [[ -f "$f" ]] || "$genera" "$1" "$2" >"$f"
  echo "$f"
}

# 10^5 uniform points against the literal scan.
f=$(punti uniforme 100000)
misura "$dati/letterale.out" "$letterale" "$f"
t_letterale="$secondi"
misura_programma "$dati/programma.out" "$programma" "$f"
cmp -s "$dati/programma.out" "$dati/letterale.out" || { echo "the tour differs from the literal scan" >&2; exit 1; }
echo "| orvelo-sol 10^5 | uniforme | $secondi | literal scan | $t_letterale | $(rapporto "$secondi" "$t_letterale") | ≤ 1/300 | $mib |"

# Every kind of 10^6 points against the uniform kind.
f=$(punti uniforme 1000000)
misura_programma "$dati/programma.out" "$programma" "$f"
t_uniforme="$secondi"
echo "| orvelo-sol 10^6 | uniforme; $(fasi "$f" "") | $secondi | itself, uniforme | $t_uniforme | 1.00x | ≤ 2.5x | $mib |"
for tipo in grappoli identici siti retta reticolo intero; do
  f=$(punti $tipo 1000000)
  misura_programma "$dati/programma.out" "$programma" "$f"
  echo "| orvelo-sol 10^6 | $tipo; $(fasi "$f" "") | $secondi | itself, uniforme | $t_uniforme | $(rapporto "$secondi" "$t_uniforme") | ≤ 2.5x | $mib |"
done

# 10^7 and 10^8 uniform points against a bare scan of the same file, the
# program on all the CPUs and pinned to two and to one, and the peak memory
# per point. The scan reads on one thread.
for n in 10000000 100000000; do
  f=$(punti uniforme $n)
  etichetta=$([[ $n == 10000000 ]] && echo "10^7" || echo "10^8")
  cat "$f" >/dev/null
  misura_programma "$dati/scansione.out" "$scansione" "$f"
  t_scansione="$secondi"
  if [[ $n == 10000000 ]]; then
    casi=("tutti:" "2:0,1" "1:0")
  else
    casi=("tutti:")
  fi
  for caso in "${casi[@]}"; do
    cpu=${caso#*:}
    nome=${caso%%:*}
    if [[ -n $cpu ]]; then
      misura_programma "$dati/programma.out" taskset -c "$cpu" "$programma" "$f"
    else
      misura_programma "$dati/programma.out" "$programma" "$f"
    fi
    if [[ $nome == tutti ]]; then
      cp "$dati/programma.out" "$dati/riferimento.out"
    elif ! cmp -s "$dati/programma.out" "$dati/riferimento.out"; then
      echo "the tour differs on $nome CPUs" >&2
      exit 1
    fi
    bpp=$(awk -v m="$mib" -v n="$n" 'BEGIN { printf "%.1f", m * 1048576 / n }')
    case "$n/$nome" in
      10000000/tutti) obiettivo="≤ 4.5x" ;;
      10000000/2) obiettivo="≤ 5x" ;;
      10000000/1) obiettivo="≤ 6x" ;;
      *) obiettivo="≤ 4.5x" ;;
    esac
    cpus=$([[ $nome == tutti ]] && echo "all CPUs" || echo "$nome CPU$([[ $nome == 2 ]] && echo s)")
    echo "| orvelo-sol $etichetta | uniforme, $cpus, $bpp B/point peak; $(fasi "$f" "$cpu") | $secondi | bare integer scan | $t_scansione | $(rapporto "$secondi" "$t_scansione") | $obiettivo, ≤ 20 B/point | $mib |"
  done
done
rm -f "$dati"/*.out
