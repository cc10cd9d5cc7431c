# Sourced by the scripts that run the windowed app under a virtual display with Mesa's software
# GL (smoke-windowed.sh, panel-shots.sh):
#   source "$here/tools/xvfb.sh"
#   xvfb_ready NAME         without xvfb-run: says so and exits 77 (ctest: skipped); otherwise
#                           exports software GL and silent audio for the app
#   xvfb_app WxH APP ARG…   runs APP on a virtual screen of its own, WxH at 24 bits
xvfb_ready() {
    if ! command -v xvfb-run >/dev/null; then
        echo "$1: skipped, xvfb-run is not installed (bash tools/install-deps.sh)"
        exit 77
    fi
    export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
}

xvfb_app() {
    local size=$1
    shift
    xvfb-run -a -s "-screen 0 ${size}x24" "$@"
}
