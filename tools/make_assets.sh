#!/bin/sh
# Regenerates the default font, every picture, sound, level and the manifest
# under assets/, the embedded resource tables and the contact sheet in docs/.
# Needs the packages of tools/install-tools.sh.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 make_default_font.py
/usr/bin/python3 make_sprites.py
/usr/bin/python3 make_screens.py
/usr/bin/python3 make_audio.py
/usr/bin/python3 make_levels.py
/usr/bin/python3 make_manifest.py
/usr/bin/python3 make_embedded.py
/usr/bin/python3 make_contact_sheet.py
