#!/bin/sh
# One Wine session for a whole test run, so that each test program starts in a fraction of a
# second: "start" starts a Wine server that outlives its programs by a minute, and Wine's system
# processes with it; "stop" ends them.
#
# A Wine program that starts the system processes hands them its standard output, and they keep
# it open until the session ends, which would hold up whoever reads that output. Started here,
# they get no terminal or pipe at all.
#
# Usage: wine-session.sh start|stop WINESERVER WINE, with WINEPREFIX in the environment.
set -e
case "$1" in
  start)
    exec </dev/null >/dev/null 2>&1
    "$2" -p60
    "$3" cmd /c exit
    ;;
  stop)
    "$2" -k || true  # a server that has already gone is no failure
    ;;
  *)
    echo "usage: $0 start|stop WINESERVER WINE" >&2
    exit 2
    ;;
esac
