#!/usr/bin/env bash
# Installs the Debian packages Lumzo needs, only those missing, so a warm machine stays fast.
#   scripts/install-deps.sh run    what building and running needs
#   scripts/install-deps.sh test   that, plus what the tests and benchmarks need
#   scripts/install-deps.sh deb    what building the Debian package needs (make deb)
#   scripts/install-deps.sh fuzz   that for building, plus clang and libFuzzer for the fuzz targets
set -euo pipefail

build_packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  libxcb1-dev libxcb-shm0-dev libxcb-composite0-dev libxcb-damage0-dev libxcb-xinput-dev libxcb-xfixes0-dev libxcb-ewmh-dev
  libxcb-keysyms1-dev libxcb-randr0-dev libxcb-icccm4-dev
  libtesseract-dev libleptonica-dev libzxing-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libpulse-dev libcanberra-dev libpipewire-0.3-dev qt6-wayland-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
run_packages=(
  qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6
  tesseract-ocr-por tesseract-ocr-eng sound-theme-freedesktop fonts-dejavu-core
  xdg-utils dbus-x11 libglib2.0-bin qt6-translations-l10n qt6-wayland
)
test_packages=(
  python3 xvfb xauth openbox trayer xdotool xclip x11-utils x11-xserver-utils
  pulseaudio pulseaudio-utils ffmpeg gstreamer1.0-tools gstreamer1.0-plugins-base-apps gstreamer1.0-plugins-good gstreamer1.0-libav imagemagick maim dbus xterm xfonts-base xcompmgr
  zbar-tools qrencode tesseract-ocr locales
  fonts-cantarell  # a face with proportional figures, where jittering digits show
  at-spi2-core gir1.2-atspi-2.0 python3-gi x11-xkb-utils
  desktop-file-utils appstream man-db
  sway xwayland xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-kde grim
  pipewire pipewire-bin wireplumber gstreamer1.0-pipewire wtype wl-clipboard libwayland-dev
)
deb_packages=(
  dpkg-dev debhelper fakeroot lintian
)

fuzz_packages=(
  clang libfuzzer-14-dev
)

mode=${1:-run}
wanted=("${build_packages[@]}" "${run_packages[@]}")
[ "$mode" = test ] && wanted+=("${test_packages[@]}")
[ "$mode" = deb ] && wanted+=("${deb_packages[@]}")
[ "$mode" = fuzz ] && wanted+=("${fuzz_packages[@]}")

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
