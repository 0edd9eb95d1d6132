#!/usr/bin/env bash
# mirtalo-sol beside its yardstick, `cat file > /dev/null`, on generated move
# files, in one run: the best of a few runs each after a warm-up that puts the
# file in the page cache, and the peak resident memory of one run.
#
#   bash bench/mirtalo/run.sh [BYTES...]     (default: 300000000 1000000000)
#
# The files go to build/bench/dati/ and are reused while their size matches.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [[ ! -x /usr/bin/time ]]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends time
fi

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCOSTRUISCI_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target mirtalo-sol genera_mosse >/dev/null
sol=$build/Mirtalo/mirtalo-sol
gen=$build/bench/mirtalo/genera_mosse
dati=$build/dati
mkdir -p "$dati"

prove=${PROVE:-7}
dimensioni=("$@")
((${#dimensioni[@]})) || dimensioni=(300000000 1000000000)

# Seconds taken by one run of the command, from bash's microsecond clock.
tempo() {
  local inizio=$EPOCHREALTIME
  "$@" >/dev/null
  local fine=$EPOCHREALTIME
  awk -v a="$inizio" -v b="$fine" 'BEGIN { printf "%.4f", b - a }'
}

minimo() { printf '%s\n' "$@" | sort -g | head -n 1; }

# Peak resident memory of one run, in MiB.
memoria() {
  /usr/bin/time -f %M -o "$dati/.rss" "$@" >/dev/null
  awk '{ printf "%.1f", $1 / 1024 }' "$dati/.rss"
}

for n in "${dimensioni[@]}"; do
  f=$dati/mosse-$n.txt
  if [[ ! -f $f || $(stat -c %s "$f") != "$n" ]]; then "$gen" "$n" "$f"; fi
  cat "$f" >/dev/null
  "$sol" "$f" >/dev/null
  t_sol=() t_cat=()
  for ((k = 0; k < prove; ++k)); do
    t_cat+=("$(tempo cat "$f")")
    t_sol+=("$(tempo "$sol" "$f")")
  done
  best_sol=$(minimo "${t_sol[@]}")
  best_cat=$(minimo "${t_cat[@]}")
  rss=$(memoria "$sol" "$f")
  ratio=$(awk -v a="$best_sol" -v b="$best_cat" 'BEGIN { printf "%.2fx", a / b }')
  mb=$(awk -v n="$n" 'BEGIN { printf "%d MB", n / 1000000 }')
  echo "| mirtalo-sol $mb | mixed moves | $best_sol | cat file > /dev/null | $best_cat | $ratio | ≤ 3x | $rss |"
done
