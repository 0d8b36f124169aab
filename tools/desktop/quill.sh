#!/bin/sh
# Starts the program from its own folder, where it finds its music and voices.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../share/quill/@PROGRAM@" "$@"
