#!/usr/bin/env bash
# Runs one command (a test binary, or `bash` by hand) in a throwaway desktop session: private
# HOME and XDG folders, its own Xvfb with a system tray, a private D-Bus session bus and an
# unlocked keyring. Everything started here is stopped, and the folder removed, on exit.
#
#   tests/run-isolated.sh <command> [args...]
#
# The command's exit code is passed through; 125 means the session itself could not be set up.
set -euo pipefail

readonly SCREEN=1920x1080x24
readonly WAIT_TENTHS=200 # readiness bound for each service, in tenths of a second
readonly SETUP_FAILED=125

self=$(readlink -f "${BASH_SOURCE[0]}")
readonly self

log() { echo "run-isolated: $*" >&2; }

fail() {
  log "$*"
  exit "$SETUP_FAILED"
}

# Prints a service's log, to explain a failed start.
show_log() {
  if [[ -s $1 ]]; then
    sed 's/^/  | /' "$1" >&2
  fi
}

# Sends TERM, then KILL if the process is still there after a moment.
# shellcheck disable=SC2317 # reached from the exit traps
stop_pid() {
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Asks the X server whether the system tray selection has an owner. perl-base is always
# present on Debian and speaks the few bytes of X11 needed, so no extra package is required.
tray_owned() {
  perl -MIO::Socket::UNIX -e '
    my ($n) = $ENV{DISPLAY} =~ /^:(\d+)/ or exit 2;
    my $s = IO::Socket::UNIX->new(Peer => "/tmp/.X11-unix/X$n") or exit 2;
    sub rd { my $b = ""; while (length $b < $_[0]) { sysread($s, $b, $_[0] - length $b, length $b) or exit 2 } $b }
    syswrite $s, pack("a1 x S S S S x2", "l", 11, 0, 0, 0);
    my ($ok, undef, undef, undef, $len) = unpack "C C S S S", rd(8);
    rd(4 * $len);
    exit 2 unless $ok == 1;
    my $name = "_NET_SYSTEM_TRAY_S0";
    my $pad = (4 - length($name) % 4) % 4;
    syswrite $s, pack("C C S S x2 a*", 16, 1, 2 + (length($name) + $pad) / 4, length $name, $name . "\0" x $pad);
    my ($type, undef, undef, undef, $atom) = unpack "C C S L L", rd(32);
    exit 1 unless $type == 1 && $atom;
    syswrite $s, pack("C x S L", 23, 2, $atom);
    ($type, undef, undef, undef, my $owner) = unpack "C C S L L", rd(32);
    exit($type == 1 && $owner ? 0 : 1);
  '
}

bus_name_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

# Kills whatever still carries this session's marker in its environment, which also catches
# processes that detached themselves (bus-activated services, forked helpers).
# shellcheck disable=SC2317 # reached from the exit traps
sweep() {
  local dir pid entry
  local -a environ
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
    mapfile -d '' environ 2>/dev/null <"$dir/environ" || continue
    for entry in "${environ[@]}"; do
      if [[ $entry == "QUORVANA_ISOLATED_ROOT=$QUORVANA_ISOLATED_ROOT" ]]; then
        kill -KILL "$pid" 2>/dev/null || true
        break
      fi
    done
  done
}

# Runs the command; waits in the background when not interactive so that a TERM sent to this
# script is handled at once instead of after the command ends.
run_command() {
  local rc=0
  if [[ -t 0 ]]; then
    "$@" || rc=$?
  else
    "$@" </dev/null &
    command_pid=$!
    wait "$command_pid" || rc=$?
    command_pid=
  fi
  return "$rc"
}

# ---- outer stage: folders, environment, X server ----------------------------------------------

# shellcheck disable=SC2317 # reached from the exit traps
outer_cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  # Normally the inner stage has stopped its services already; after a signal the sweep does.
  [[ -n ${command_pid:-} ]] && stop_pid "$command_pid"
  [[ -n ${xvfb_pid:-} ]] && stop_pid "$xvfb_pid"
  if [[ -n ${QUORVANA_ISOLATED_ROOT:-} ]]; then
    sweep
    rm -rf -- "$QUORVANA_ISOLATED_ROOT"
  fi
  exit "$rc"
}

outer() {
  (($# > 0)) || fail "usage: $0 <command> [args...]"

  local root
  root=$(mktemp -d "${TMPDIR:-/tmp}/quorvana-isolated.XXXXXXXX")
  export QUORVANA_ISOLATED_ROOT=$root
  trap outer_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM

  mkdir -p "$root"/{home,config,data,cache,runtime,tmp,logs}
  chmod 0700 "$root" "$root/runtime"
  export HOME=$root/home
  export XDG_CONFIG_HOME=$root/config
  export XDG_DATA_HOME=$root/data
  export XDG_CACHE_HOME=$root/cache
  export XDG_RUNTIME_DIR=$root/runtime
  export TMPDIR=$root/tmp

  # Nothing of the caller's desktop session may leak in.
  unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XAUTHORITY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL \
    SSH_AUTH_SOCK XDG_SESSION_TYPE XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
    QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI

  # A fixed locale; a test that needs another one sets it itself.
  export LANG=C.UTF-8
  unset LC_ALL LANGUAGE LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES \
    LC_PAPER LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION

  export QT_QPA_PLATFORM=xcb
  if [[ $(id -u) -eq 0 ]]; then
    # Chromium refuses to start its sandbox as root.
    export QTWEBENGINE_DISABLE_SANDBOX=${QTWEBENGINE_DISABLE_SANDBOX:-1}
  fi
  # Software rendering under Xvfb, and no background traffic to the outside.
  export QTWEBENGINE_CHROMIUM_FLAGS=${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --disable-background-networking --disable-component-update --disable-domain-reliability --disable-sync --no-first-run --no-default-browser-check}

  # -displayfd lets Xvfb pick a free display itself, so parallel runs never collide.
  local display_file=$root/logs/display
  : >"$display_file"
  Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp -noreset \
    3>"$display_file" </dev/null >"$root/logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local i display=
  for ((i = 0; i < WAIT_TENTHS; i++)); do
    # Xvfb writes the number and a newline once it accepts connections; read fails until then.
    if read -r display <"$display_file" && [[ $display =~ ^[0-9]+$ ]]; then
      break
    fi
    display=
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $display ]]; then
    show_log "$root/logs/xvfb.log"
    fail "Xvfb did not start"
  fi
  export DISPLAY=:$display

  # The bus is started after the X server so that bus-activated services see DISPLAY.
  local rc=0
  export QUORVANA_ISOLATED_STAGE=inner
  run_command dbus-run-session -- "$self" "$@" || rc=$?
  exit "$rc"
}

# ---- inner stage, inside the private session bus: tray, keyring, the command ------------------

# shellcheck disable=SC2317 # reached from the exit traps
inner_cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  [[ -n ${command_pid:-} ]] && stop_pid "$command_pid"
  [[ -n ${keyring_pid:-} ]] && stop_pid "$keyring_pid"
  [[ -n ${trayer_pid:-} ]] && stop_pid "$trayer_pid"
  exit "$rc"
}

start_tray() {
  local logs=$QUORVANA_ISOLATED_ROOT/logs i
  # Small, bottom right, so that it covers as little of the windows under test as possible.
  NO_AT_BRIDGE=1 trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut false </dev/null >"$logs/trayer.log" 2>&1 &
  trayer_pid=$!
  for ((i = 0; i < WAIT_TENTHS; i++)); do
    tray_owned && return 0
    kill -0 "$trayer_pid" 2>/dev/null || break
    sleep 0.1
  done
  show_log "$logs/trayer.log"
  fail "no system tray on $DISPLAY"
}

start_keyring() {
  local logs=$QUORVANA_ISOLATED_ROOT/logs i
  # --unlock reads the password from stdin, creating the login keyring unlocked; it becomes the
  # default collection, so storing a secret never asks for a prompt.
  gnome-keyring-daemon --foreground --components=secrets --unlock \
    <<<"quorvana-test" >"$logs/keyring.log" 2>&1 &
  keyring_pid=$!
  # Touching the secrets API before the daemon owns the name would bus-activate a second,
  # locked daemon.
  for ((i = 0; i < WAIT_TENTHS; i++)); do
    bus_name_owned org.freedesktop.secrets && break
    kill -0 "$keyring_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! bus_name_owned org.freedesktop.secrets; then
    show_log "$logs/keyring.log"
    fail "gnome-keyring-daemon did not come up"
  fi

  local probe
  if ! timeout 10 secret-tool store --label='run-isolated probe' quorvana-isolated probe \
    <<<"ok" >>"$logs/keyring.log" 2>&1 ||
    ! probe=$(timeout 10 secret-tool lookup quorvana-isolated probe 2>>"$logs/keyring.log") ||
    [[ $probe != ok ]]; then
    show_log "$logs/keyring.log"
    fail "keyring is not usable without a prompt"
  fi
  timeout 10 secret-tool clear quorvana-isolated probe >>"$logs/keyring.log" 2>&1 || true
}

inner() {
  unset QUORVANA_ISOLATED_STAGE
  trap inner_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM

  start_tray
  start_keyring
  local rc=0
  run_command "$@" || rc=$?
  exit "$rc"
}

command_pid=
if [[ ${QUORVANA_ISOLATED_STAGE:-} == inner ]]; then
  inner "$@"
else
  outer "$@"
fi
