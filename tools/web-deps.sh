#!/usr/bin/env bash
# Builds Bullet and SDL2 for the browser from Debian's source packages, once: the static
# libraries and headers land in a cache folder keyed by the package and emscripten versions,
# and later builds reuse them. Prints the install prefix on its last line.
# Usage: tools/web-deps.sh [CACHE_DIR]   (needs tools/install-deps.sh --web first)
set -euo pipefail

cache=${1:-${SR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/squadrun-web}}
jobs=${JOBS:-3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

# apt-get source needs deb-src lines for the suites apt already uses. Add them once, beside
# the existing lists, and only when apt cannot find the sources without them.
need_sources() { ! apt-get source --print-uris -qq libsdl2 bullet >/dev/null 2>&1; }
if need_sources; then
    list=/etc/apt/sources.list.d/squadrun-deb-src.sources
    echo "web-deps: adding deb-src lines ($list)" >&2
    python3 - >/tmp/squadrun-deb-src.$$ <<'EOF'
import glob
out = []
for f in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for stanza in open(f).read().split('\n\n'):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith('#') or ':' not in line:
                continue
            k, v = line.split(':', 1)
            fields[k.strip()] = v.strip()
        if 'deb' in fields.get('Types', '').split() and fields.get('Enabled', 'yes') != 'no':
            fields['Types'] = 'deb-src'
            out.append('\n'.join(f'{k}: {v}' for k, v in fields.items()))
try:
    for line in open('/etc/apt/sources.list'):
        if line.startswith('deb '):
            parts = line.split()
            opts = ''
            if parts[1].startswith('['):
                opts = parts[1] + ' '
                parts = [parts[0]] + parts[2:]
            out.append(f'Types: deb-src\nURIs: {parts[1]}\nSuites: {parts[2]}\nComponents: {" ".join(parts[3:])}')
except FileNotFoundError:
    pass
print('\n\n'.join(out))
EOF
    "${sudo[@]}" install -m 644 /tmp/squadrun-deb-src.$$ "$list"
    rm -f /tmp/squadrun-deb-src.$$
    "${sudo[@]}" apt-get update -qq
fi

# The versions name the cache, so a new package or toolchain builds afresh.
version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
sdl_version=$(version_of libsdl2)
bullet_version=$(version_of bullet)
em_version=$(emcc --version | awk 'NR == 1 {print $NF == "()" ? $(NF-1) : $NF}')
prefix="$cache/prefix-em$em_version-sdl2_$sdl_version-bullet_$bullet_version"
if [[ -f "$prefix/.done" ]]; then
    echo "$prefix"
    exit 0
fi

src="$cache/src"
mkdir -p "$src" "$prefix"
fetch() { # package -> its unpacked folder
    local pkg=$1 dir
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-*" | head -1)
    if [[ -z "$dir" ]]; then
        (cd "$src" && apt-get source -qq "$pkg" >&2)
        dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-*" | head -1)
    fi
    echo "$dir"
}

sdl_src=$(fetch libsdl2)
echo "web-deps: building SDL2 from $sdl_src" >&2
# Video, events, audio and timers are all the web host takes from SDL; no threads (no
# SharedArrayBuffer needed), and nothing that would look for a port.
emcmake cmake -S "$sdl_src" -B "$cache/build-sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HIDAPI=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF >&2
emmake make -C "$cache/build-sdl2" -j "$jobs" install >&2

bullet_src=$(fetch bullet)
echo "web-deps: building Bullet from $bullet_src" >&2
emcmake cmake -S "$bullet_src" -B "$cache/build-bullet" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF >&2
emmake make -C "$cache/build-bullet" -j "$jobs" BulletDynamics BulletCollision LinearMath >&2
# Only the three libraries the physics uses (Bullet's own install builds every module).
mkdir -p "$prefix/lib" "$prefix/include/bullet"
for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$cache/build-bullet/src/$lib/lib$lib.a" "$prefix/lib/"
    (cd "$bullet_src/src" && find "$lib" -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
done
cp "$bullet_src"/src/btBullet{Collision,Dynamics}Common.h "$prefix/include/bullet/"

# nlohmann-json is header-only: a copy keeps the host's /usr/include away from the web compiler.
cp -r /usr/include/nlohmann "$prefix/include/"

touch "$prefix/.done"
echo "$prefix"
