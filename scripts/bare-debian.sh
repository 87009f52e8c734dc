#!/usr/bin/env bash
# bare-debian.sh [STEP...]: tries the committed work on a bare Debian 12, as a new contributor's
# machine or the hosted debian:12 job has it. The steps, both by default: run (`make run`, with no
# display, so that it starts its own) and ci (`CI=true bash .ci/run`), one after the other, as root
# in one fresh minimal root made by debootstrap, on a clone of this repository's HEAD: what is not
# committed is not tried. Prints each step's outcome and time and fails if any step failed; the
# screenshot of the run step is kept as build/bare-debian-screenshot.png.
#
# The root's base is made once and kept as a tarball in ~/.cache/quorvane (remove it to make a new
# one); each run unpacks it into a new folder, which it removes at the end, on failure and on
# Ctrl-C too, with every process and mount it made there. Nothing of this machine goes in but the
# clone, a copy of its resolv.conf and the certificate authorities named below.
#
# DEBIAN_MIRROR: the Debian archive; by default the one this machine's apt takes bookworm from.
# BARE_DEBIAN_CA_FILES: certificate authority files (PEM, separated by spaces) that this machine's
# network needs to reach the package registries, such as a proxy's. They are added to the root's
# trust store and named in NODE_EXTRA_CA_CERTS for the run; the project itself needs none.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/environment/lib.sh
source "$repo/tests/environment/lib.sh"

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(run ci)
for name in "${steps[@]}"; do
  case $name in
    run | ci) ;;
    *) echo "unknown step: $name (the steps are run and ci)" >&2 && exit 2 ;;
  esac
done

[ "$(id -u)" -eq 0 ] ||
  exec sudo --preserve-env=DEBIAN_MIRROR,BARE_DEBIAN_CA_FILES "$0" "${steps[@]}"

# The first archive that this machine's apt sources (one-line or deb822) name for bookworm.
mirror_of_this_machine() {
  local file files=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk 'FNR == 1 || /^$/ { uri = ""; suite = 0 }
       /^deb / { sub(/\[[^]]*\] */, ""); if ($3 == "bookworm") { print $2; exit } }
       /^URIs:/ { uri = $2 }
       /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm") suite = 1 }
       uri != "" && suite { print uri; exit }' "${files[@]}"
}
mirror=${DEBIAN_MIRROR:-$(mirror_of_this_machine)}
mirror=${mirror:-http://deb.debian.org/debian}
read -r -a ca_files <<<"${BARE_DEBIAN_CA_FILES:-}"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane
base=$cache/debian-12-minbase.tar.gz

work=$(mktemp -d "${TMPDIR:-/tmp}/bare-debian.XXXXXX")
root=$work/root
group= # the process group of the command that runs now

# shellcheck disable=SC2317 # called through wait_until and cleanup
processes_in_work() {
  local entry
  for entry in /proc/[0-9]*; do
    [[ $(readlink "$entry/root" 2>/dev/null) == "$work"/* ]] && echo "${entry#/proc/}"
  done
  return 0
}
# shellcheck disable=SC2317 # called through wait_until
none_in_work() { [ -z "$(processes_in_work)" ]; }
# Deepest first, so that each is unmounted before the one it sits on.
# shellcheck disable=SC2317 # called through cleanup
mounts_in_work() { findmnt -rn -o TARGET | grep "^$work/" | sort -r || true; }

# Ends everything the run started (the current command's process group, and whatever else lives
# in the root), unmounts everything under the folder, and removes it; it stays, and says so, if
# anything is still mounted there, so that no removal can reach this machine's /dev or /sys.
# shellcheck disable=SC2317 # called through the exit trap
cleanup() {
  trap '' INT TERM HUP
  [ -z "$group" ] || kill -TERM -- "-$group" 2>/dev/null || true
  local signal pids
  for signal in TERM KILL; do
    mapfile -t pids < <(processes_in_work)
    [ ${#pids[@]} -eq 0 ] || kill "-$signal" "${pids[@]}" 2>/dev/null || true
    wait_until 15 none_in_work && break
  done
  none_in_work || echo "Still running in $work: $(processes_in_work)" >&2
  local mount mounts
  for mount in $(mounts_in_work); do
    umount "$mount" 2>/dev/null || umount --lazy "$mount" || true
  done
  mounts=$(mounts_in_work)
  if [ -n "$mounts" ]; then
    echo "Still mounted, so $work is left in place: $mounts" >&2
    return
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'echo "Interrupted." >&2 && exit 130' INT
trap 'echo "Terminated." >&2 && exit 143' TERM HUP

# Git, run as root, refuses a repository that another user owns; this one is the caller's own.
printf '[safe]\n\tdirectory = *\n' >"$work/checkout.gitconfig"
checkout_git() { GIT_CONFIG_GLOBAL=$work/checkout.gitconfig git "$@"; }

# in_own_group COMMAND...: runs COMMAND in a process group of its own (job control puts a
# background job in one), which cleanup ends should the run be interrupted; a signal interrupts
# the wait for a background job at once. It reads nothing: a read from the terminal would stop it.
in_own_group() {
  set -m
  "$@" </dev/null &
  group=$!
  set +m
  local status=0
  wait "$group" || status=$?
  group=
  return $status
}

outcomes=()
# step NAME COMMAND...: runs COMMAND and records its outcome and time; fails as COMMAND does.
step() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  in_own_group "$@" || status=$?
  local outcome=passed
  [ $status -eq 0 ] || outcome="FAILED ($status)"
  outcomes+=("$name: $outcome in $((SECONDS - started)) s")
  echo "== ${outcomes[-1]}"
  return $status
}

# The tarball of a fresh minimal Debian 12, owners kept as numbers.
# shellcheck disable=SC2317 # called through step
make_base() {
  local staging=$work/base
  debootstrap --variant=minbase --include=git,make,ca-certificates bookworm "$staging" "$mirror"
  # What debootstrap took from this machine, and the packages it downloaded, stay out of it.
  rm -f "$staging/etc/hostname" "$staging/etc/resolv.conf" "$staging"/var/cache/apt/archives/*.deb
  mkdir -p "$cache"
  tar --numeric-owner -C "$staging" -czf "$base.partial" .
  mv "$base.partial" "$base"
  rm -rf --one-file-system "$staging"
}

# shellcheck disable=SC2317 # called through step
prepare_root() {
  mkdir "$root"
  tar --numeric-owner -C "$root" -xzf "$base"
  rm -f "$root/etc/resolv.conf"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  checkout_git clone --quiet --no-hardlinks "$repo" "$root/root/quorvane"
  git -C "$root/root/quorvane" checkout --quiet --detach "$(checkout_git -C "$repo" rev-parse HEAD)"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --make-rslave "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  [ ${#ca_files[@]} -gt 0 ] || return 0
  local file
  for file in "${ca_files[@]}"; do
    cp "$file" "$root/usr/local/share/ca-certificates/$(basename "$file" .crt).crt"
  done
  in_root update-ca-certificates >/dev/null
}

# in_root COMMAND...: runs COMMAND in the root's checkout as root, with a clean environment.
# shellcheck disable=SC2317 # called through step
in_root() {
  local environment=(HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
  [ ${#ca_files[@]} -eq 0 ] || environment+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  chroot "$root" env -i "${environment[@]}" sh -c 'cd /root/quorvane && exec "$@"' - "$@"
}

# shellcheck disable=SC2317 # called through step
run_step() {
  in_root make run || return
  local kept=$repo/build/bare-debian-screenshot.png
  mkdir -p "$repo/build"
  cp "$root/root/quorvane/build/screenshot.png" "$kept"
  chown --reference="$repo" "$repo/build" "$kept" # the caller's, where sudo made the run root's
}

echo "Trying $(checkout_git -C "$repo" log -1 --format='%h %s')"
echo "(a clone of HEAD: what is not committed is not part of it)"
echo "Debian archive: $mirror; root: $root"
[ ${#ca_files[@]} -eq 0 ] ||
  echo "Certificate authorities of this machine's network, for this run only: ${ca_files[*]}"
if [ ! -e "$base" ]; then
  "$repo/scripts/install-packages.sh" debootstrap
  step "base root ($base)" make_base || exit
fi
step "fresh root" prepare_root || exit

status=0
for name in "${steps[@]}"; do
  case $name in
    run) step "make run" run_step || status=1 ;;
    ci) step "CI=true bash .ci/run" in_root env CI=true bash .ci/run || status=1 ;;
  esac
done
echo "== summary"
printf '%s\n' "${outcomes[@]}"
exit $status
