#!/usr/bin/env bash
# Installs every Debian package the build, the run and the tests need. Idempotent: packages
# already present are left alone, and nothing is fetched when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ccache pkg-config git ca-certificates clang-format
  # Qt 5.15 and friends
  qtbase5-dev qtwebengine5-dev libqt5webchannel5-dev qtmultimedia5-dev libqt5sql5-sqlite
  libqt5x11extras5-dev qttools5-dev qttools5-dev-tools qtkeychain-qt5-dev qttranslations5-l10n
  libqt5multimedia5-plugins
  # native pieces
  libssl-dev libx11-dev libxcb1-dev libxcb-keysyms1-dev libcpp-httplib-dev
  # benchmarks
  libbenchmark-dev
  # test-time tools
  xvfb xauth xdotool trayer xclip dbus dbus-x11 gnome-keyring libsecret-tools tinyproxy-bin
  pulseaudio pulseaudio-utils
  fonts-dejavu-core fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm brings the crash-capture library's sources; a machine may carry its own Node.js build
# (which conflicts with Debian's npm), so only ask Debian for it when there is none.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
