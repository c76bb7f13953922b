#!/usr/bin/env bash
# Starts an unlocked gnome-keyring-daemon in the current D-Bus session, then runs the command
# with a home folder of its own (KEYRING_HOME, else a fresh one removed afterwards).
set -euo pipefail
home="${KEYRING_HOME:-}"
if [ -z "$home" ]; then
  home="$(mktemp -d)"
  trap 'rm -rf "$home"' EXIT
fi
export HOME="$home"
mkdir -p "$HOME/.local/share/keyrings"
# An empty password makes no login keyring, so the default collection would be missing.
eval "$(printf 'tujian-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
# The daemon takes its name on the bus after it has returned: a client asking before that has the
# bus start a second daemon, which reads the keyring file while the first is still writing it.
for _ in $(seq 600); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
"$@"
