#!/usr/bin/env bash
# mirtalo-sol beside its yardstick, `cat file > /dev/null`, on generated move
# files, in one run: the fastest of seven runs each (PROVE sets how many),
# after a warm-up that puts the file in the page cache. Prints table rows.
#   bash bench/mirtalo/run.sh [BYTES...]     (default: 300000000 1000000000)
# The files go to build/bench/dati-mirtalo/ and are reused while their size
# matches.
set -euo pipefail
radice="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../misura.sh
source "$radice/bench/misura.sh"
dati="$costruzione/dati-mirtalo"
costruisci mirtalo-sol genera_mosse
sol=$costruzione/Mirtalo/mirtalo-sol
gen=$costruzione/bench/mirtalo/genera_mosse
mkdir -p "$dati"

prove=${PROVE:-7}
dimensioni=("$@")
((${#dimensioni[@]})) || dimensioni=(300000000 1000000000)

# The peak memory must not grow with the file: each row gives its own, and
# the last row says whether it stayed the same.
picchi=()
for n in "${dimensioni[@]}"; do
  f=$dati/mosse-$n.txt
  if [[ ! -f $f || $(stat -c %s "$f") != "$n" ]]; then "$gen" "$n" "$f"; fi
  cat "$f" >/dev/null
  migliore "$prove" /dev/null cat "$f"
  t_cat="$secondi"
  mb=$(awk -v n="$n" 'BEGIN { printf "%d MB", n / 1000000 }')
  for caso in "tutti:" "2:0,1"; do
    cpu=${caso#*:}
    if [[ -n $cpu ]]; then
      migliore "$prove" /dev/null taskset -c "$cpu" "$sol" "$f"
      cpus="2 CPUs"
      obiettivo="≤ 1.2x"
    else
      migliore "$prove" /dev/null "$sol" "$f"
      cpus="all CPUs"
      obiettivo="≤ 0.6x"
      picchi+=("$mib")
    fi
    echo "| mirtalo-sol $mb | mixed moves, $cpus | $secondi | cat file > /dev/null | $t_cat | $(rapporto "$secondi" "$t_cat") | $obiettivo, peak < 64 MiB and the same for every size | $mib |"
  done
done
echo "peak memory at each size, all CPUs: ${picchi[*]} MiB" >&2
