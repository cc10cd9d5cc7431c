#!/usr/bin/env bash
# Keeps the code's directions: only src/Platform includes third-party engine headers (SDL, GL,
# Bullet, JSON), the engine includes no game folder, and each game folder includes only the
# folders below it. Run by the build (target sr_layering) and by CI; prints every offending line.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

pattern='^\s*#\s*include\s*[<"](SDL[^">]*|GL/|GLES[0-9]/|EGL/|nlohmann/|btBullet|Bullet(Collision|Dynamics)/|LinearMath/)'
hits=$(grep -rnE "$pattern" src apps tests bench --include='*.h' --include='*.cpp' | grep -v '^src/Platform/' || true)
if [[ -n "$hits" ]]; then
    echo "check-layering: third-party headers outside src/Platform:" >&2
    echo "$hits" >&2
    status=1
fi

# The game folders from the bottom up, each with the folders it may include (besides itself and
# Platform). Squad and Enemy are one tier and may include each other.
declare -A allowed=(
    [Shell]=""
    [Balance]="Shell"
    [Config]="Shell Balance"
    [Player]="Shell Balance Config"
    [Services]="Shell Balance Config Player"
    [Squad]="Shell Balance Config Player Services Enemy"
    [Enemy]="Shell Balance Config Player Services Squad"
    [Level]="Shell Balance Config Player Services Squad Enemy"
    [UI]="Shell Balance Config Player Services Squad Enemy Level"
)
# The start-up component, the type registration and the test reset put every folder together.
composition_root='^src/Shell/(Main|GameTypes|GameState)\.cpp:'
game_folders='Shell|Config|Balance|Player|Services|Squad|Enemy|Level|UI'

engine=$(grep -rnE "^\s*#\s*include\s*\"($game_folders)/" src/Platform --include='*.h' --include='*.cpp' || true)
if [[ -n "$engine" ]]; then
    echo "check-layering: the engine (src/Platform) includes game folders:" >&2
    echo "$engine" >&2
    status=1
fi

for folder in "${!allowed[@]}"; do
    [[ -d src/$folder ]] || continue
    ok="$folder ${allowed[$folder]}"
    while IFS= read -r line; do
        [[ -z "$line" ]] && continue
        [[ "$line" =~ $composition_root ]] && continue
        target=$(sed -E 's/.*#\s*include\s*"([A-Za-z]+)\/.*/\1/' <<<"$line")
        if [[ " $ok " != *" $target "* ]]; then
            echo "check-layering: $folder may include only ${ok// /, }: $line" >&2
            status=1
        fi
    done < <(grep -rnE "^\s*#\s*include\s*\"($game_folders)/" "src/$folder" --include='*.h' --include='*.cpp' || true)
done

if ((status != 0)); then
    cat >&2 <<'MSG'
check-layering: reach upward through what the lower folder owns: Shell/Screens.h for panels, hints
and the coin flight, Squad/RunReferee.h for the level's referee, messages (Shell/MessageCenter.h),
or a small interface in the lower folder (docs/game.md, "Folders and directions").
MSG
    exit 1
fi
echo "check-layering: engine and game folders keep their directions"
