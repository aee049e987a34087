#!/bin/sh
# Maps on a disk with room and then on a full one. With room they replace
# the earlier files and nothing else is left; on the full disk the CLI must
# say so (exit 1, the reason on stderr and in the JSON line), keep the
# earlier map byte for byte, write no map of a new name and leave no
# temporary file. The disk is a 64 KiB tmpfs in a mount namespace of this
# test's own, which takes root: without it the test reports itself skipped.
#   full_disk.sh CLI PICTURE EARLIER   (EARLIER: any file, the earlier map)
set -u
cli=$1 picture=$2 earlier=$3
skip() { echo "skipped: $1"; exit 77; }
[ "$(id -u)" = 0 ] || skip "mounting a tmpfs needs root"
if [ -z "${VELLUMOX_OWN_MOUNTS:-}" ]; then
  unshare --mount true 2>/dev/null || skip "no mount namespace (unshare --mount)"
  VELLUMOX_OWN_MOUNTS=1 exec unshare --mount --propagation private sh "$0" "$@"
fi
disk=$(mktemp -d)
if ! mount -t tmpfs -o size=64k vellumox-full-disk "$disk"; then
  rmdir "$disk"
  skip "tmpfs not mounted"
fi
err=$(mktemp)
trap 'umount "$disk"; rmdir "$disk"; rm -f "$err"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
listing() { (cd "$1" && ls -A | tr '\n' ' '); }

cp "$earlier" "$disk/current.png"
"$cli" "$picture" --json --current-map "$disk/current.png" --potential-map "$disk/potential.png" >/dev/null
code=$?
[ $code = 0 ] || fail "with room: exit code $code, expected 0"
[ "$(listing "$disk")" = "current.png potential.png " ] || fail "with room: the disk holds $(listing "$disk")"
cmp -s "$earlier" "$disk/current.png" && fail "with room: the earlier current map was not replaced"
for map in current potential; do
  [ "$(head -c 8 "$disk/$map.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$map.png is no PNG"
done

rm "$disk/potential.png"
cp "$earlier" "$disk/current.png"
dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
[ "$(df -k "$disk" | awk 'NR == 2 { print $4 }')" = 0 ] || fail "the disk was not filled"
out=$("$cli" "$picture" --json --current-map "$disk/current.png" --potential-map "$disk/new.png" 2>"$err")
code=$?
reason="$disk/current.png: map not written: No space left on device"
[ $code = 1 ] || fail "full: exit code $code, expected 1"
[ "$out" = "{\"picture\":\"$picture\",\"error\":\"$reason\"}" ] || fail "full: stdout '$out'"
[ "$(cat "$err")" = "$picture: $reason" ] || fail "full: stderr '$(cat "$err")'"
cmp -s "$earlier" "$disk/current.png" || fail "full: the earlier current map changed"
[ "$(listing "$disk")" = "current.png filler " ] || fail "full: the disk holds $(listing "$disk")"
[ $failures = 0 ]
