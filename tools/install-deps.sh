#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and CI need, skipping those present.
# Runs as root (CI) or through sudo for a normal user. Everything the test suite uses is
# installed, Mono (the peer check of the table files) and Xvfb (the windowed smoke test)
# included, so `bash tools/test.sh` passes on a fresh machine. --ci is accepted for CI.
# Pass --web for the browser build and its test (emscripten, apt-get source, chromium, npm).
set -euo pipefail

packages=(
    cmake ninja-build g++ clang clang-format libclang-rt-dev pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libbullet-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libgles-dev
    mono-mcs mono-runtime xvfb xauth libgl1-mesa-dri libegl-mesa0
    python3 python3-fonttools librsvg2-bin
)
for option in "$@"; do
    case "$option" in
    --ci) ;; # everything CI needs is in the list already
    --web)
        packages+=(emscripten dpkg-dev make chromium fonts-dejavu-core)
        # A node from elsewhere may bring its own npm; Debian's would clash with it.
        command -v npm >/dev/null || packages+=(npm)
        ;;
    *) echo "install-deps: unknown option $option (want --ci or --web)" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
    echo "install-deps: everything is installed"
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: need root or sudo for: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
