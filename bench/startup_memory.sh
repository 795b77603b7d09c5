#!/usr/bin/env bash
# Cold start-up time and whole-process memory of the client, side by side with a bare one-view
# Qt WebEngine program (bench_bare_webview), both against one local stand-in service.
#
#   bench/startup_memory.sh [runs]                       # re-runs itself under the wrapper below
#   tests/run-isolated.sh bench/startup_memory.sh [runs] # the same, explicitly
#
# runs: runs per program, at least 5 (default 5). Needs a built tree (build/, or
# QUORVANA_BUILD_DIR) with the targets Quorvana, quorvana-standin and bench_bare_webview.
#
# One warm-up run of each program comes first and is not counted, so that neither pays alone for
# reading the engine's libraries from disk. Then the two alternate. Every run gets a fresh, empty
# HOME and XDG folders (cold profile) and the same environment.
#
# Time: from just before exec of the program to the stand-in's receipt of the page's load beacon.
# Both ends are stamped by the stand-in's own clock (t_ms, 1 ms resolution): the start is a marker
# request sent by the process that then execs the program, so the figure includes about 1 ms of
# marker round trip and nothing of the polling. The script polls every 20 ms to learn of the beacon.
# req_ms is the time to the stand-in's receipt of the page request: the program's own start-up,
# before the page load begins.
# Memory: sum of PSS (/proc/PID/smaps_rollup) over the program and all its descendants, sampled
# 5 s after the beacon was seen (at most ~30 ms after it arrived). PSS divides the engine's
# library pages among every process that maps them, so another web engine program on the machine
# (another test run, say) lowers it; each run shows how many such processes ("sharers") there
# were, and the summary also gives the medians of the runs without any. The tree's RSS (which
# counts shared pages once per process of the tree) does not depend on other programs.
set -euo pipefail

self=$(readlink -f "${BASH_SOURCE[0]}")
top=$(cd "$(dirname "$self")/.." && pwd)
readonly self top

# Outside the isolation wrapper: Xvfb, tray, D-Bus and private folders come from it.
if [[ -z ${QUORVANA_ISOLATED_ROOT:-} ]]; then
  exec "$top/tests/run-isolated.sh" "$self" "$@"
fi

readonly POLL_SECONDS=0.02
readonly BEACON_TIMEOUT_S=60
readonly SETTLE_SECONDS=5
readonly TERM_TIMEOUT_TENTHS=50

runs=${1:-5}
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 5)); then
  echo "usage: $0 [runs>=5]" >&2
  exit 2
fi

build_dir=${QUORVANA_BUILD_DIR:-$top/build}
client=$build_dir/bin/Quorvana
bare=$build_dir/bin/bench_bare_webview
standin_bin=$build_dir/bin/quorvana-standin
for program in "$client" "$bare" "$standin_bin"; do
  if [[ ! -x $program ]]; then
    echo "Missing $program. Build first:" >&2
    echo "  cmake --build $build_dir --target Quorvana quorvana-standin bench_bare_webview -j2" >&2
    exit 1
  fi
done
for tool in curl python3; do
  command -v "$tool" >/dev/null || {
    echo "$tool is required" >&2
    exit 1
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/startup-memory.XXXXXXXX")
standin_pid=
program_pid=

# Copies, so that a rebuild of the tree during the runs can neither break nor mix them.
mkdir "$work/bin"
cp "$client" "$bare" "$standin_bin" "$work/bin/"
client=$work/bin/Quorvana
bare=$work/bin/bench_bare_webview
standin_bin=$work/bin/quorvana-standin

# Loopback only; a proxy from the environment must not sit in between.
http() { curl --noproxy '*' -sS --fail --max-time 5 "$@"; }

# Prints the direct and indirect children of a process, one pid a line.
descendants() {
  local root=$1 stat rest pid ppid
  local -A children=()
  for stat in /proc/[0-9]*/stat; do
    { read -r rest <"$stat"; } 2>/dev/null || continue
    pid=${rest%% *}
    # The command name may hold spaces and parentheses; the fields after its last ')' do not.
    rest=${rest##*) }
    read -r _ ppid _ <<<"$rest"
    children[$ppid]+=" $pid"
  done
  local -a queue=("$root")
  while ((${#queue[@]})); do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    for child in ${children[$pid]:-}; do
      echo "$child"
      queue+=("$child")
    done
  done
}

# PSS and RSS of one process in kB; zeros when it is gone.
memory_kb() {
  awk '/^Pss:/ { pss = $2 } /^Rss:/ { rss = $2 } END { print pss + 0, rss + 0 }' \
    "/proc/$1/smaps_rollup" 2>/dev/null || echo 0 0
}

alive() { [[ -e /proc/$1 ]] && [[ $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) != Z ]]; }

# TERM to the program, KILL to whatever of its tree is left after a bound, then reaps it.
stop_tree() {
  local pid=$1 i p left
  local -a tree
  mapfile -t tree < <(descendants "$pid")
  tree=("$pid" "${tree[@]}")
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < TERM_TIMEOUT_TENTHS; i++)); do
    left=0
    for p in "${tree[@]}"; do
      alive "$p" && left=1 && break
    done
    ((left)) || break
    sleep 0.1
  done
  for p in "${tree[@]}"; do
    kill -KILL "$p" 2>/dev/null || true
  done
  wait "$pid" 2>/dev/null || true
}

# shellcheck disable=SC2317 # reached from the exit trap
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  [[ -n $program_pid ]] && stop_tree "$program_pid"
  if [[ -n $standin_pid ]]; then
    kill -TERM "$standin_pid" 2>/dev/null || true
    wait "$standin_pid" 2>/dev/null || true
  fi
  rm -rf -- "$work"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

"$standin_bin" --port 0 --endpoints-out "$work/endpoints.ini" >"$work/standin.log" 2>&1 &
standin_pid=$!
origin=
for ((i = 0; i < 100; i++)); do
  origin=$(sed -n 's|^listening on \(http://[^ ]*\).*|\1|p' "$work/standin.log")
  [[ -n $origin ]] && break
  alive "$standin_pid" || break
  sleep 0.1
done
if [[ -z $origin ]]; then
  cat "$work/standin.log" >&2
  echo "the stand-in did not start" >&2
  exit 1
fi
url=$origin/projects

# Runs one program cold; sets ms (start to beacon), req_ms (start to the page request), total_kb (PSS of the tree), main_kb (PSS of
# the program itself), rss_kb (RSS of the tree), procs (processes in the tree) and
# sharers (other processes that map the engine library). Not in a subshell, so that the exit trap
# knows the program's pid.
measure() {
  local program=$1 run_dir
  run_dir=$(mktemp -d "$work/run.XXXXXXXX")
  mkdir -p "$run_dir"/{home,config,data,cache,runtime,tmp}
  chmod 0700 "$run_dir/runtime"
  http -X DELETE "$origin/__record" >/dev/null

  (
    export HOME=$run_dir/home XDG_CONFIG_HOME=$run_dir/config XDG_DATA_HOME=$run_dir/data
    export XDG_CACHE_HOME=$run_dir/cache XDG_RUNTIME_DIR=$run_dir/runtime TMPDIR=$run_dir/tmp
    export QUORVANA_ENDPOINTS=$work/endpoints.ini
    http -X POST -H 'Content-Type: application/json' -d '{"fn":"bench.start","args":[]}' \
      "$origin/__record/call" >/dev/null
    if [[ $program == "$client" ]]; then
      exec "$program"
    else
      exec "$program" "$url"
    fi
  ) </dev/null >"$run_dir/output.log" 2>&1 &
  program_pid=$!

  local record deadline=$((SECONDS + BEACON_TIMEOUT_S))
  while :; do
    record=$(http "$origin/__record")
    [[ $record != *'"beacons":[]'* ]] && break
    if ! alive "$program_pid" || ((SECONDS > deadline)); then
      tail -n 20 "$run_dir/output.log" >&2
      echo "$program: no load beacon" >&2
      return 1
    fi
    sleep "$POLL_SECONDS"
  done
  # The page request splits the time into the program's own start-up and the page load.
  read -r ms req_ms < <(python3 -c '
import json, sys
record = json.loads(sys.argv[1])
start = [c["t_ms"] for c in record["calls"] if c["fn"] == "bench.start"][0]
page = [r["t_ms"] for r in record["requests"] if r["method"] == "GET" and r["path"] == "/projects"][0]
print(record["beacons"][0]["t_ms"] - start, page - start)' "$record")

  sleep "$SETTLE_SECONDS"
  local pid pss rss
  local -a tree
  mapfile -t tree < <(descendants "$program_pid")
  tree=("$program_pid" "${tree[@]}")
  total_kb=0 rss_kb=0 procs=${#tree[@]}
  read -r main_kb _ < <(memory_kb "$program_pid")
  for pid in "${tree[@]}"; do
    read -r pss rss < <(memory_kb "$pid")
    total_kb=$((total_kb + pss))
    rss_kb=$((rss_kb + rss))
  done
  local -a mappers
  mapfile -t mappers < <(grep -l -F libQt5WebEngineCore.so /proc/[0-9]*/maps 2>/dev/null | cut -d/ -f3)
  sharers=0
  for pid in "${mappers[@]}"; do
    [[ " ${tree[*]} " == *" $pid "* ]] || sharers=$((sharers + 1))
  done

  stop_tree "$program_pid"
  program_pid=
  rm -rf -- "$run_dir"
}

results=$work/results
: >"$results"
# Other work on the machine skews the times; the load says how much there was.
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %-7s %9s %7s %12s %12s %12s %6s %8s\n' run program start_ms req_ms tree_pss_MB \
  main_pss_MB tree_rss_MB procs sharers
for ((run = 0; run <= runs; run++)); do
  for name in client bare; do
    program=$client
    [[ $name == bare ]] && program=$bare
    measure "$program"
    label=$run
    ((run == 0)) && label=warm-up
    awk -v l="$label" -v n="$name" -v ms="$ms" -v q="$req_ms" -v t="$total_kb" -v m="$main_kb" \
      -v u="$rss_kb" -v p="$procs" -v s="$sharers" 'BEGIN {
        printf "%-8s %-7s %9d %7d %12.1f %12.1f %12.1f %6d %8d\n",
          l, n, ms, q, t / 1024, m / 1024, u / 1024, p, s
      }'
    ((run == 0)) || echo "$name $ms $total_kb $main_kb $rss_kb $sharers $req_ms" >>"$results"
  done
done

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$results" <<'PY'
import statistics, sys

rows = [line.split() for line in open(sys.argv[1])]
names = ("client", "bare")


def table(title, rows):
    med = {}
    for name in names:
        mine = [r for r in rows if r[0] == name]
        if not mine:
            return
        med[name] = [statistics.median(float(r[i]) for r in mine) for i in (1, 6, 2, 3, 4)]
    counts = "/".join(str(sum(r[0] == n for r in rows)) for n in names)
    print()
    print(f"medians, {title} (client/bare runs: {counts})")
    print(f"{'':8} {'start_ms':>9} {'req_ms':>7} {'tree_pss_MB':>12} {'main_pss_MB':>12} {'tree_rss_MB':>12}")
    for name in names:
        ms, req, total, main, rss = med[name]
        print(f"{name:8} {ms:9.0f} {req:7.0f} {total / 1024:12.1f} {main / 1024:12.1f} {rss / 1024:12.1f}")
    c, b = med["client"], med["bare"]
    print(f"{'ratio':8} {c[0] / b[0]:9.2f} {c[1] / b[1]:7.2f} {c[2] / b[2]:12.2f} {c[3] / b[3]:12.2f} {c[4] / b[4]:12.2f}")


table("all runs", rows)
if any(int(r[5]) for r in rows):
    # Times are not affected by sharing, only the PSS columns.
    table("memory of runs without sharers", [r for r in rows if int(r[5]) == 0])
PY
