# Shell functions that run Kobu under Wine in a prefix of its own (never the user's ~/.wine) and,
# when there is no DISPLAY, on an Xvfb of its own. Sourced by scripts/run.sh and the e2e fixture.
#
#   kobu_wine_env PREFIX [DPI]  exports WINEPREFIX and the other Wine variables; a prefix made
#                               with a DPI other than 96 gets it as the desktop's LogPixels
#   kobu_start_display STATE    starts Xvfb on a free display when DISPLAY is unset
#   kobu_prepare_prefix STATE [GUI.exe ARGS...]
#                               starts the wineserver; creates and configures the prefix once;
#                               runs the GUI program (if given) to bring up explorer.exe
#   kobu_write_env STATE        writes STATE/env.sh, the variables for later commands
#   kobu_stop_wine              ends the prefix's wineserver and every program in it
#   kobu_stop_display STATE     stops the Xvfb that kobu_start_display started
#
# KOBU_WINE_NO_FILE_OVERRIDE=1 (for root only) starts the wineserver, which opens every file for
# the prefix's programs, without root's override of file permissions: a folder without write
# permission is then read-only for Windows programs too.
#
# Output of Wine programs goes to files under STATE: the wineserver and explorer.exe inherit the
# standard handles of the first program, and a pipe they hold open never reaches its end.

# Bump when the prefix setup changes, so that existing prefixes are made again.
KOBU_PREFIX_VERSION=2

kobu_log() { echo "[wine-env] $*" >&2; }

kobu_wine_env() {
    export WINEPREFIX="$1"
    KOBU_WINE_DPI="${2:-96}"
    export WINEARCH=win32
    export WINEDEBUG="${WINEDEBUG:--all}"
    # No Mono or Gecko: nothing here needs them, and installing them would ask.
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Polls a command until it succeeds or the seconds run out.
kobu_poll() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

kobu_start_display() {
    local state=$1
    mkdir -p "$state"
    rm -f "$state/xvfb.pid"
    if [ -n "${DISPLAY:-}" ]; then
        kobu_log "using DISPLAY=$DISPLAY"
        return 0
    fi
    local fdfile="$state/xvfb.display"
    : >"$fdfile"
    # -displayfd lets Xvfb pick a free display itself and say which once it is ready.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" \
        </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    if ! kobu_poll 30 test -s "$fdfile"; then
        kobu_log "Xvfb did not start; see $state/xvfb.log"
        return 1
    fi
    export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
    kobu_log "started Xvfb on $DISPLAY"
}

kobu_stop_display() {
    local state=$1 pid
    [ -f "$state/xvfb.pid" ] || return 0
    pid=$(cat "$state/xvfb.pid")
    kill "$pid" 2>/dev/null || true
    kobu_poll 10 bash -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
}

kobu_write_registry() {
    local reg="$WINEPREFIX/drive_c/kobu-setup.reg"
    # Managed=N: without a window manager, every hidden or destroyed top-level window would
    # otherwise wait two seconds. The font replacements make the requested faces real and
    # metric-compatible. No audio driver: there is no sound card. .txt files open with Notepad.
    # No crash dialog: a program that crashes ends at once instead of waiting for a click.
    cat >"$reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"=""

[HKEY_CLASSES_ROOT\.txt]
@="txtfile"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf %08x "$KOBU_WINE_DPI")
EOF
    wine regedit /S 'C:\kobu-setup.reg' </dev/null >>"$2" 2>&1
}

kobu_start_wineserver() {
    if [ -n "${KOBU_WINE_NO_FILE_OVERRIDE:-}" ] && [ "$(id -u)" = 0 ]; then
        setpriv --bounding-set=-dac_override,-dac_read_search,-fowner -- \
            wineserver -p </dev/null >/dev/null 2>&1
    else
        wineserver -p </dev/null >/dev/null 2>&1
    fi
}

kobu_prepare_prefix() {
    local state=$1 log="$1/wine-setup.log"
    mkdir -p "$state"
    : >"$log"
    local version="$KOBU_PREFIX_VERSION dpi ${KOBU_WINE_DPI:-96}"
    if [ "$(cat "$WINEPREFIX/.kobu-prefix" 2>/dev/null)" != "$version" ]; then
        kobu_log "creating the Wine prefix $WINEPREFIX"
        wineserver -k </dev/null >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        kobu_start_wineserver
        wineboot -i </dev/null >>"$log" 2>&1 || {
            kobu_log "wineboot failed; see $log"
            return 1
        }
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>>"$log" || true
        kobu_write_registry "$state" "$log" || {
            kobu_log "the registry settings failed; see $log"
            return 1
        }
        echo "$version" >"$WINEPREFIX/.kobu-prefix"
    else
        kobu_start_wineserver
    fi
    shift
    # A throw-away GUI run brings up explorer.exe with its output in the log, not in a test's.
    if [ $# -gt 0 ]; then
        wine "$@" </dev/null >>"$log" 2>&1 || {
            kobu_log "the warm-up run $* failed; see $log"
            return 1
        }
    fi
}

kobu_write_env() {
    local state=$1
    {
        printf 'export WINEPREFIX=%q\n' "$WINEPREFIX"
        printf 'export WINEARCH=%q WINEDEBUG=%q WINEDLLOVERRIDES=%q\n' \
            "$WINEARCH" "$WINEDEBUG" "$WINEDLLOVERRIDES"
        printf 'export DISPLAY=%q\n' "$DISPLAY"
    } >"$state/env.sh"
}

kobu_stop_wine() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
}
