#!/usr/bin/env bash
# The peer of delete and prune: find -delete of the same files, and the lists of
# their areas rewritten without their entries (a file line and its continuation
# lines) and flushed, as the board needs it.
# Usage: peer_delete.sh ROOT FOLDER FIND-ARGUMENTS...   (find runs in ROOT on FOLDER:
# DL, or the one area's folder DL/Annnn)
set -euo pipefail
cd "$1"
folder=$2
shift 2
gone=$(mktemp)
trap 'rm -f "$gone"' EXIT
find "$folder" "$@" -type f -print -delete >"$gone"
# DL/A0007/F0006001.ZIP leaves the list LISTS/A0007.BBS.
lists=$(sed 's|^DL/\([^/]*\)/.*|LISTS/\1.BBS|' "$gone" | sort -u)
[ -n "$lists" ] || exit 0
# shellcheck disable=SC2086
perl -i -ne 'BEGIN { open(my $f, "<", shift @ARGV) or die; %gone = map { chomp; s|^DL/||; $_ => 1 } <$f>; }
  ($area) = $ARGV =~ m|([^/]*)\.BBS$|;
  if (/^[^ +]/) { ($n) = /^(\S+)/; $skip = $gone{"$area/$n"}; } print unless $skip;' "$gone" $lists
# shellcheck disable=SC2086
sync $lists LISTS
