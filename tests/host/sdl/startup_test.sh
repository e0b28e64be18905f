#!/usr/bin/env bash
# The real host under a private X server: the window appears with its title,
# size, class and icon, drawn without OpenGL; closing it ends the program
# with 0, also when images are damaged; without a usable application library
# the program exits 1 and says why.
# Arguments: the build's bin folder, the window-closing helper.
set -uo pipefail
bin=$1
close_window=$2
source "$(dirname "$0")/xvfb.sh"
start_xvfb

start_game "$bin/brelo_chess"
id=$(wait_for_window 30) || fail "no visible brelo_chess window"
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
[[ "$geometry" == "1280x720" ]] || fail "window size is $geometry, not 1280x720"
# Xvfb offers no direct rendering, so the window draws without OpenGL: no GL
# driver, and none of the software rasteriser's libraries, is mapped.
gl=$(grep -oE '[^/ ]*(libGL|_dri\.so|libLLVM|libgallium)[^/ ]*$' "/proc/$GAME_PID/maps" | sort -u | tr '\n' ' ')
[[ -z "$gl" ]] || fail "the window draws through OpenGL: $gl"
# The class is the desktop entry's name, so that desktops match the two.
class=$(xprop -id "$id" WM_CLASS)
[[ "$class" == 'WM_CLASS(STRING) = "org.brelochess.BreloChess", "org.brelochess.BreloChess"' ]] || fail "window class: $class"
# Read whole: a reader that stops early would break xprop's pipe.
icon=$(xprop -id "$id" _NET_WM_ICON)
[[ "$icon" == *"Icon (128 x 128)"* ]] || fail "no 128 px icon on the window"
"$close_window" "$id" || fail "cannot ask the window to close"
wait_for_exit 20 || fail "the program did not end after its window closed"
[[ "$GAME_EXIT" == 0 ]] || fail "exit code $GAME_EXIT after closing the window"

# Damaged images: each is named on the console with its reason, and a FIFO
# stalls neither the window nor the end of the program. One passes the
# header check and fails inside the decoder, which leaves nothing behind for
# the leak check either.
cp -r "$bin" "$WORK/faulty"
images="$WORK/faulty/data/assets/images"
rm "$images/wpawn.png" && mkfifo "$images/wpawn.png"
printf '\211PNG\r\n\032\n\0\0\0\rIHDR\0\1\206\240\0\1\206\240\10\6\0\0\0' >"$images/bpawn.png"
echo "not an image" >"$images/about.png"
printf '\211PNG\r\n\032\n\0\0\0\rIHDR\0\0\0\7\0\0\0\5\10\6\0\0\0' >"$images/bknight.png"
start_game "$WORK/faulty/brelo_chess"
id=$(wait_for_window 30) || fail "no window with damaged images"
# Images load in the background and a close drops answers still on their way,
# so the window closes only once all four have been reported.
for _ in $(seq 300); do
  [[ $(grep -c "^Cannot load image" "$WORK/game.log") -ge 4 ]] && break
  kill -0 "$GAME_PID" 2>/dev/null || break
  sleep 0.1
done
"$close_window" "$id" || fail "cannot ask the window to close"
wait_for_exit 20 || fail "the program did not end after its window closed, with a FIFO for an image"
[[ "$GAME_EXIT" == 0 ]] || fail "exit code $GAME_EXIT with damaged images"
for expected in "wpawn.png: not a regular file" "bpawn.png: declared size 100000 x 100000 is larger" \
  "about.png: not a PNG image" "bknight.png: cannot decode it: "; do
  grep -q "^Cannot load image $images/$expected" "$WORK/game.log" || fail "no line for $expected"
done
[[ $(grep -c "^Cannot load image" "$WORK/game.log") == 4 ]] || fail "expected four image lines: $(cat "$WORK/game.log")"

# A copy of the folder runs as it is; without data/app.so it refuses to start.
cp -r "$bin" "$WORK/copy"
rm "$WORK/copy/data/app.so"
timeout 20 "$WORK/copy/brelo_chess" >"$WORK/missing.log" 2>&1
code=$?
[[ $code == 1 ]] || fail "exit code $code without data/app.so"
grep -q "$WORK/copy/data/app.so" "$WORK/missing.log" || fail "the message does not name the library: $(cat "$WORK/missing.log")"
[[ $(wc -l <"$WORK/missing.log") == 1 ]] || fail "expected one line: $(cat "$WORK/missing.log")"

# A library without the entry, and a file that is no library at all.
cp "$(ldconfig -p | awk '/libm\.so\.6 .*x86-64|libm\.so\.6 / {print $NF; exit}')" "$WORK/copy/data/app.so"
timeout 20 "$WORK/copy/brelo_chess" >"$WORK/noentry.log" 2>&1
code=$?
[[ $code == 1 ]] || fail "exit code $code for a library without the entry"
grep -q "lacks its entry brelo_app_main" "$WORK/noentry.log" || fail "no message for the missing entry: $(cat "$WORK/noentry.log")"
echo "not a library" >"$WORK/copy/data/app.so"
timeout 20 "$WORK/copy/brelo_chess" >"$WORK/notlib.log" 2>&1
code=$?
[[ $code == 1 ]] || fail "exit code $code for a file that is not a library"
grep -q "cannot load the application library $WORK/copy/data/app.so: " "$WORK/notlib.log" || fail "no reason given: $(cat "$WORK/notlib.log")"

# A FIFO is refused without waiting for a writer, and a copy cut short is
# refused before it is mapped (touching its missing pages would be a bus
# error): exit code 1 and one line naming the file and the fault.
refused() {
  timeout 20 "$WORK/copy/brelo_chess" >"$WORK/refused.log" 2>&1
  code=$?
  [[ $code == 1 ]] || fail "exit code $code for $1"
  # $2 is a pattern.
  [[ "$(cat "$WORK/refused.log")" == "brelo_chess: cannot load the application library $WORK/copy/data/app.so: "$2 ]] ||
    fail "not one line with the reason for $1: $(cat "$WORK/refused.log")"
}
rm "$WORK/copy/data/app.so" && mkfifo "$WORK/copy/data/app.so"
refused "a FIFO" "not a regular file"
rm "$WORK/copy/data/app.so" && head -c 4096 "$bin/data/app.so" >"$WORK/copy/data/app.so"
refused "a library cut to 4 KiB" "cut short: its headers describe [0-9]* bytes, the file has 4096"

# No display: one line and exit code 1.
DISPLAY= WAYLAND_DISPLAY= timeout 20 "$bin/brelo_chess" >"$WORK/nodisplay.log" 2>&1
code=$?
[[ $code == 1 ]] || fail "exit code $code without a display"
grep -q "cannot start the display" "$WORK/nodisplay.log" || fail "no display message: $(cat "$WORK/nodisplay.log")"
# --help needs no display: the arguments on the standard output, exit code 0.
DISPLAY= WAYLAND_DISPLAY= timeout 20 "$bin/brelo_chess" --help >"$WORK/help.log" 2>&1
code=$?
[[ $code == 0 ]] || fail "exit code $code for --help"
grep -q '^Usage: brelo_chess .*--fen "FEN"' "$WORK/help.log" || fail "no usage line: $(cat "$WORK/help.log")"
grep -q '^  --fen "FEN" ' "$WORK/help.log" || fail "--fen not told: $(cat "$WORK/help.log")"
echo "ok"
