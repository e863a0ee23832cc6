# Sourced by the start-up scripts: a program folder holding the built data
# files and a data folder named by the WIN.INI entry, under $tmp, and the
# environment that points the program at them, headless.
mkdir -p "$tmp/program/DATA" "$tmp/data/DATA" "$tmp/config"
cp -r "$build"/bin/DATA/. "$tmp/program/DATA/"
printf '[Lumo Sun-Deck]\r\nDicebrook=3.1,%s/\r\n' "$tmp/data" >"$tmp/win.ini"
printf '[Net]\r\nLogin=Tester\r\n[Display]\r\nLangage=1\r\n' >"$tmp/data/QUILLM.INI"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export DICEBROOK_PROGRAM_DIR=$tmp/program DICEBROOK_WININI=$tmp/win.ini XDG_CONFIG_HOME=$tmp/config
