#pragma once
// A fake source port: a small script that records its arguments, its home and working folder and
// what it found there (under $FAKE_PORT_RECORD), then quits at once ($FAKE_PORT_MODE "quit") or
// runs until a file "stop" appears in the record folder.
namespace cubrik::test {

inline const char* FAKE_PORT = R"(#!/bin/sh
rec="$FAKE_PORT_RECORD"
mkdir -p "$rec"
: > "$rec/args"
for a in "$@"; do printf '%s\n' "$a" >> "$rec/args"; done
printf '%s' "$D1X_REBIRTH_HOME" > "$rec/home"
pwd > "$rec/pwd"
cp -R "$D1X_REBIRTH_HOME" "$rec/seen.part" && mv "$rec/seen.part" "$rec/seen"
# What a port does with its home: it rewrites its configuration and keeps a log.
echo "LastMission=changed" > "$D1X_REBIRTH_HOME/descent.cfg"
echo "log" > "$D1X_REBIRTH_HOME/gamelog.txt"
if [ "$FAKE_PORT_MODE" = quit ]; then
  echo "Unhandled argument \"-bogus\" while processing <command line>"
  echo "second line" >&2
  exit 1
fi
while [ ! -e "$rec/stop" ]; do sleep 0.05; done
touch "$rec/stopped"
)";

}  // namespace cubrik::test
