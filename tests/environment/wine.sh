# shellcheck shell=bash
# How every script of this project runs Wine: its settings, its paths and its server.
#
# Without the overrides Wine offers to download the .NET and HTML engines in a dialog, and its
# menu builder copies every shortcut a program makes into the Unix user's desktop menus, outside
# the prefix. Wine's own debug output would drown what a failing test says.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# windows_path PATH: PATH as a Windows program names it. A prefix's drive Z: is the Unix root.
windows_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

# serve_prefix LOG WINESERVER_OPTIONS...: starts a server for WINEPREFIX in the background and
# sets server_keeper to the pid of the process that watches it; the server is that process's only
# child (server_of). Everything stays in the caller's process group, so that one signal to the
# group (Ctrl-C) ends it.
#
# The server runs in the foreground (-f): by itself it would make itself a daemon in a session of
# its own. Wine starts its services (services.exe, winedevice, plugplay, rpcss...) in sessions of
# their own all the same, and nothing can keep them in the group. On SIGINT, or `wineserver -k`,
# the server ends them; on SIGTERM or SIGKILL it exits alone, and they would wait for it forever;
# SIGHUP it ignores. So the keeper outlives the server: it turns a hang-up or a TERM into the
# server's SIGINT, and ends whatever Wine process of this prefix is left when the server did not
# end cleanly. A server that ends cleanly (idle after -p, or on SIGINT) has left no process, and
# a new server for the prefix may have started meanwhile: then the keeper touches nothing.
#
# No file descriptor of the caller reaches the server or the keeper: ctest and make wait for a
# test's or a step's output to close, and a lock would be held for as long as the server lives.
serve_prefix() {
  local log=$1
  shift
  keep_server "$@" </dev/null >>"$log" 2>&1 &
  # shellcheck disable=SC2034 # for the caller
  server_keeper=$!
}

keep_server() {
  local fd
  for fd in /proc/"$BASHPID"/fd/*; do
    fd=${fd##*/}
    # 255: bash's own copy of the script it runs.
    if ((fd > 2 && fd != 255)); then eval "exec $fd>&-" 2>/dev/null || true; fi
  done
  # A background job of a script starts with SIGINT ignored; the server must get it.
  env --default-signal=INT,QUIT wineserver -f "$@" &
  local server=$! status interrupted
  trap 'interrupted=true; kill -INT "$server" 2>/dev/null || true' HUP TERM
  trap '' INT QUIT
  # A signal the keeper takes cuts its wait short; the server's own status comes after.
  while :; do
    interrupted=false status=0
    wait "$server" || status=$?
    $interrupted || break
  done
  case $status in
    0) ;;
    2) echo "another wineserver serves $WINEPREFIX" ;;
    *)
      echo "wineserver ended with status $status; ending the Wine processes of $WINEPREFIX it left"
      end_prefix_processes
      ;;
  esac
  return "$status"
}

# end_prefix_processes: kills every process with this WINEPREFIX but the caller.
end_prefix_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "$environ" 2>/dev/null || continue
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$BASHPID" ] || kill -KILL "$pid" 2>/dev/null || true
  done
}

# server_of KEEPER: the pid of the server that serve_prefix started.
server_of() { cat "/proc/$1/task/$1/children" 2>/dev/null; }

# server_listening KEEPER: the server accepts clients. It works in its own folder; a socket there
# means it listens. A Wine process that found no socket would start a second server.
server_listening() {
  local server
  server=$(server_of "$1") && [ -n "$server" ] && [ -S "/proc/${server%% *}/cwd/socket" ]
}
