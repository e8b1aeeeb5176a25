# Sourced by the Windows test scripts. wine_session NAME [WINEPREFIX] makes:
# - a folder of the run's own ($T, under /tmp, named after NAME), removed at exit
#   together with the processes listed in $PIDS and the Wine server;
# - Wine in a Czech UTF-8 locale made into that folder: Czech letters typed through
#   the X server reach a Windows program whole only then;
# - an X server of its own ($DISPLAY; -noreset, so that a keymap set on it stays
#   when its last client leaves).
# WINEPREFIX defaults to $T/wine.
wine_session() {
  T="$(mktemp -d "/tmp/$1.XXXXXX")"
  PIDS=""
  export WINEPREFIX="${2:-$T/wine}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap wine_session_end EXIT
  mkdir -p "$T/locale"
  localedef -i cs_CZ -f UTF-8 "$T/locale/cs_CZ.UTF-8" 2>/dev/null || [ -d "$T/locale/cs_CZ.UTF-8" ] ||
    { echo "$1: localedef failed" >&2; exit 1; }
  export LOCPATH="$T/locale" LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8
  unset https_proxy HTTPS_PROXY all_proxy ALL_PROXY http_proxy no_proxy NO_PROXY
  # The server picks a free display and names it once it is ready.
  mkfifo "$T/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$T/display" >/dev/null 2>&1 &
  PIDS="$PIDS $!"
  read -r display_number <"$T/display"
  export DISPLAY=":$display_number"
}

wine_session_end() {
  for p in $PIDS; do kill "$p" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$T"
}
