#!/usr/bin/env bash
# The square-pairs benchmark: builds in release mode, writes the inputs, and
# runs trabelle-sol beside its yardsticks in the same run. Prints one table.
#   bash bench/trabelle/run.sh [data directory]
# Yardsticks: the literal nested loop (10^5 values per list), SQLite's
# indexed join printing the same pairs in the same order (10^6 values per
# list), and cat copying the same output bytes into a new file (the same 10^6
# lists on all CPUs and on two, and the output-bound cases). Every output is
# compared with the yardstick's before it is timed; every output file is
# made afresh, outside the time measured.
set -euo pipefail
radice="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../misura.sh
source "$radice/bench/misura.sh"
dati="${1:-$costruzione/dati-trabelle}"
costruisci trabelle-sol trabelle-genera trabelle-letterale
programma="$costruzione/trabelle-sol/trabelle-sol"
letterale="$costruzione/bench/trabelle/trabelle-letterale"
genera="$costruzione/bench/trabelle/trabelle-genera"
mkdir -p "$dati"

# 10^5 values per list against the literal nested loop.
n=100000
"$genera" casuale $n "$dati/b-$n" "$dati/q-$n"
misura "$dati/letterale.out" "$letterale" "$dati/b-$n" "$dati/q-$n"
t_letterale="$secondi"
misura_programma "$dati/programma.out" "$programma" "$dati/b-$n" "$dati/q-$n"
cmp -s "$dati/programma.out" "$dati/letterale.out" || { echo "output differs from the nested loop at $n" >&2; exit 1; }
echo "| trabelle-sol 10^5 | casuale, $(wc -c <"$dati/programma.out") B out | $secondi | nested loop | $t_letterale | $(rapporto "$secondi" "$t_letterale") | ≤ 1/300 | $mib |"

# 10^6 values per list against SQLite. The lists are imported and indexed
# beforehand; only the join that prints the pairs is timed.
n=1000000
"$genera" casuale $n "$dati/b-$n" "$dati/q-$n"
rm -f "$dati/liste.db"
sqlite3 "$dati/liste.db" <<SQL
CREATE TABLE v1(a INTEGER);
CREATE TABLE v2(b INTEGER);
.mode csv
.import $dati/b-$n v1
.import $dati/q-$n v2
CREATE INDEX v2_b ON v2(b);
ANALYZE;
SQL
cat >"$dati/join.sql" <<'SQL'
.mode list
.separator "" ""
SELECT '(' || v1.a || ',' || v2.b || ') ' FROM v1 JOIN v2 ON v2.b = v1.a * v1.a ORDER BY v1.rowid, v2.rowid;
SQL
misura "$dati/sqlite.out" sqlite3 -init "$dati/join.sql" "$dati/liste.db" .quit
t_sqlite="$secondi"
misura_programma "$dati/programma.out" "$programma" "$dati/b-$n" "$dati/q-$n"
cmp -s "$dati/programma.out" "$dati/sqlite.out" || { echo "output differs from SQLite at $n" >&2; exit 1; }
coppie=$(grep -o ' ' "$dati/programma.out" | wc -l)
echo "| trabelle-sol 10^6 | casuale, $coppie pairs | $secondi | SQLite indexed join | $t_sqlite | $(rapporto "$secondi" "$t_sqlite") | ≤ 1/30 | $mib |"

# The same lists against cat writing the same bytes to a new file, on all
# the CPUs and pinned to two; the peak memory against the lists' size.
byte=$(wc -c <"$dati/programma.out")
liste=$(($(stat -c %s "$dati/b-$n") + $(stat -c %s "$dati/q-$n")))
misura_programma "$dati/cat.out" cat "$dati/programma.out"
t_cat="$secondi"
for caso in "tutti:" "2:0,1"; do
  cpu=${caso#*:}
  nome=${caso%%:*}
  if [[ -n $cpu ]]; then
    misura_programma "$dati/coppie.out" taskset -c "$cpu" "$programma" "$dati/b-$n" "$dati/q-$n"
    obiettivo="≤ 1.6x"
    cpus="2 CPUs"
  else
    misura_programma "$dati/coppie.out" "$programma" "$dati/b-$n" "$dati/q-$n"
    obiettivo="≤ 1.3x"
    cpus="all CPUs"
  fi
  cmp -s "$dati/coppie.out" "$dati/programma.out" || { echo "output differs on $nome CPUs" >&2; exit 1; }
  quanto=$(awk -v m="$mib" -v l="$liste" 'BEGIN { printf "%.2f", m * 1048576 / l }')
  echo "| trabelle-sol 10^6 | casuale, $cpus, $byte B out, peak $quanto x the lists | $secondi | cat of the same bytes | $t_cat | $(rapporto "$secondi" "$t_cat") | $obiettivo, ≤ 2x the lists | $mib |"
done

# Output-bound: the whole cost is writing the pairs.
for caso in "uni 10000 10^4" "grandi 70000 7*10^4"; do
  read -r tipo n etichetta <<<"$caso"
  "$genera" "$tipo" $n "$dati/b-$tipo" "$dati/q-$tipo"
  misura_programma "$dati/programma.out" "$programma" "$dati/b-$tipo" "$dati/q-$tipo"
  t="$secondi"
  m="$mib"
  byte=$(wc -c <"$dati/programma.out")
  misura_programma "$dati/cat.out" cat "$dati/programma.out"
  cmp -s "$dati/cat.out" "$dati/programma.out"
  gbs=$(awk -v b="$byte" -v t="$t" 'BEGIN { printf "%.2f", b / t / 1e9 }')
  obiettivo=$([[ $tipo == uni ]] && echo "≤ 1.1x" || echo "≥ 1 GB/s")
  echo "| trabelle-sol $etichetta | $tipo, $byte B out at $gbs GB/s | $t | cat of the same bytes | $secondi | $(rapporto "$t" "$secondi") | $obiettivo | $m |"
done
rm -f "$dati"/*.out
