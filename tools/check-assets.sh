#!/usr/bin/env bash
# Lists pictures and sounds the game names that have no file: the Icon columns of
# data/tables/*.csv, "Image/<name>" paths in templates, scenes and code, and the sound names
# the code plays or templates hold. Prints one missing name per line; exits 1 when any is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import csv, glob, os, re, sys

missing = []

def need(kind, name, where):
    folder, ext = ("Image", ".png") if kind == "picture" else ("Sounds", ".wav")
    if not os.path.isfile(os.path.join("Resources", folder, name + ext)):
        missing.append("%s %s/%s (named in %s)" % (kind, folder, name, where))

for table in sorted(glob.glob("data/tables/*.csv")):
    with open(table, encoding="utf-8", newline="") as f:
        rows = csv.DictReader(f)
        if "Icon" not in (rows.fieldnames or []):
            continue
        for line, row in enumerate(rows, 2):
            icon = (row.get("Icon") or "").strip()
            if icon and icon != "0":
                need("picture", icon, "%s:%d" % (table, line))

image_path = re.compile(r'"Image/([^"{}]+)"')
sources = glob.glob("Resources/**/*.json", recursive=True)
sources += glob.glob("src/**/*.cpp", recursive=True) + glob.glob("src/**/*.h", recursive=True)
for path in sorted(sources):
    if path.startswith("src/Platform/"):
        continue  # engine examples in comments, not names the game loads
    with open(path, encoding="utf-8", errors="replace") as f:
        for line, text in enumerate(f, 1):
            if text.lstrip().startswith("//"):
                continue
            for name in image_path.findall(text):
                need("picture", name, "%s:%d" % (path, line))

# Sound names: the fixed effect names and the music the code starts by name.
sound_call = re.compile(r'(?:PlayMusic|PlayOneShot|GetSound)\("([^"]+)"')
const_sound = re.compile(r'std::string_view\s+\w+\s*=\s*"([^"]+)"')
for path in sorted(glob.glob("src/**/*.cpp", recursive=True) + glob.glob("src/**/*.h", recursive=True)):
    if path.startswith("src/Platform/"):
        continue
    with open(path, encoding="utf-8", errors="replace") as f:
        in_sound = False
        for line, text in enumerate(f, 1):
            for name in sound_call.findall(text):
                need("sound", name, "%s:%d" % (path, line))
            if re.search(r'\bstruct\s+Sound\b', text):
                in_sound = True
            elif in_sound and text.strip().startswith("};"):
                in_sound = False
            elif in_sound:
                for name in const_sound.findall(text):
                    need("sound", name, "%s:%d" % (path, line))

# Sound names held by template fields (gun, bullet and gate sounds).
sound_field = re.compile(r'"(?:mSound|mAudio|EnterSound)"\s*:\s*"([^"]+)"')
for path in sorted(glob.glob("Resources/**/*.json", recursive=True)):
    with open(path, encoding="utf-8", errors="replace") as f:
        for line, text in enumerate(f, 1):
            for name in sound_field.findall(text):
                need("sound", name, "%s:%d" % (path, line))

for m in missing:
    print(m)
print("%d missing" % len(missing), file=sys.stderr)
sys.exit(1 if missing else 0)
PY
