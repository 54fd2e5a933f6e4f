#!/bin/sh
# 학급편성: starts the program in the folder of the teacher's state files,
# $XDG_DATA_HOME/hakgeup (~/.local/share/hakgeup when it is not set).
set -e
folder="${XDG_DATA_HOME:-$HOME/.local/share}/hakgeup"
mkdir -p "$folder"
cd "$folder"
exec /usr/lib/hakgeup/hakgeup "$@"
