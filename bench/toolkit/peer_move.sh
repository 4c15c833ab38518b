#!/usr/bin/env bash
# The peer of move: the files of FROM's folder matching PATTERN moved with mv into
# TO's folder, their entries taken out of FROM's list and put at the end of TO's,
# both lists flushed. Usage: peer_move.sh ROOT FROM TO PATTERN   (FROM, TO: A0002)
set -euo pipefail
cd "$1"
from=$2 to=$3 pattern=$4
moved=$(mktemp)
trap 'rm -f "$moved"' EXIT
find "DL/$from" -maxdepth 1 -type f -name "$pattern" -printf '%f\n' >"$moved"
(cd "DL/$from" && xargs -a "$moved" -d '\n' mv -n -t "../$to" --)
perl -ne 'BEGIN { open(my $f, "<", shift @ARGV) or die; %moved = map { chomp; $_ => 1 } <$f>;
  open($to, ">>", pop @ARGV) or die; open($keep, ">", "$ARGV[0].new") or die; }
  if (/^[^ +]/) { ($n) = /^(\S+)/; $go = $moved{$n}; } print { $go ? $to : $keep } $_;' \
  "$moved" "LISTS/$from.BBS" "LISTS/$to.BBS"
mv "LISTS/$from.BBS.new" "LISTS/$from.BBS"
sync "LISTS/$from.BBS" "LISTS/$to.BBS" LISTS "DL/$from" "DL/$to"
