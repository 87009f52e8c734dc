#!/usr/bin/env bash
# bare-debian.sh [STEP...]: tries the committed work on a bare Debian 12, as a new contributor's
# machine or the hosted debian:12 job has it. The steps, both by default: run (`make run` as an
# ordinary user who may use sudo, with no display, so that it starts its own) and ci (`CI=true bash
# .ci/run` as root, as CI runs it), one after the other in one fresh minimal root made by
# debootstrap, each in a clone of this repository's HEAD that its user owns: what is not committed
# is not tried. Prints each step's outcome and time and fails if any step failed; the screenshot
# of the run step is kept as build/bare-debian-screenshot.png.
#
# Every step, debootstrap too, runs in PID and mount namespaces of its own: when it ends, on
# success, failure or Ctrl-C, the kernel ends every process it started and drops every mount it
# made, and this machine never sees them. The root's base is made once and kept as a tarball in
# ~/.cache/quorvane, named by the packages it holds (remove it to make a new one); each run
# unpacks it into a new folder, which it removes at the end. Nothing of this machine goes in but
# the clones, a copy of its resolv.conf and the certificate authorities named below; on this
# machine it installs only debootstrap, when it makes a base.
#
# DEBIAN_MIRROR: the Debian archive; by default the one this machine's apt takes bookworm from.
# BARE_DEBIAN_CA_FILES: certificate authority files (PEM; names or patterns, separated by spaces)
# that this machine's network needs to reach the package registries, such as a proxy's. They are
# added to the root's trust store and named in NODE_EXTRA_CA_CERTS for the run; the project itself
# needs none.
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

if ! unshare --pid --mount --fork --kill-child true; then
  echo "This machine refuses new PID and mount namespaces (unshare), which every step runs in." >&2
  exit 1
fi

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
# shellcheck disable=SC2206 # split and expanded as a shell would: it may hold patterns
ca_files=(${BARE_DEBIAN_CA_FILES:-})
for file in "${ca_files[@]}"; do
  [ -f "$file" ] || { echo "BARE_DEBIAN_CA_FILES: no such file: $file" >&2 && exit 2; }
done
# What a bare machine lacks to fetch the project and run its make targets, and a contributor who
# is not root needs.
base_packages=(ca-certificates git make sudo)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane
base=$cache/debian-12-minbase$(printf '+%s' "${base_packages[@]}").tar.gz
user=contributor

work=$(mktemp -d "${TMPDIR:-/tmp}/bare-debian.XXXXXX")
root=$work/root
unshared= # the unshare process of the step that runs now

# Ends the running step's namespaces: KILL to unshare, which ignores INT and TERM as it waits,
# KILLs their first process, whose end ends every other; waiting for that first process to end
# means that nothing writes in the folder as it is removed. The folder holds no mount that this
# machine sees, so the removal cannot reach its /dev or /sys.
# shellcheck disable=SC2317 # called through the exit trap
cleanup() {
  trap '' INT TERM HUP
  if [ -n "$unshared" ]; then
    local first start=
    first=$(cat "/proc/$unshared/task/$unshared/children" 2>/dev/null) || true
    [ -z "$first" ] || start=$(start_time_of "$first") || true
    kill -KILL "$unshared" 2>/dev/null || true
    wait "$unshared" 2>/dev/null || true
    [ -z "$start" ] || wait_until 30 not_running "$first" "$start" ||
      echo "The step's namespace has not ended yet (its first process $first)." >&2
  fi
  rm -rf --one-file-system "$work" "$base.partial"
}
trap cleanup EXIT
trap 'echo "Interrupted." >&2 && exit 130' INT
trap 'echo "Terminated." >&2 && exit 143' TERM HUP

# Git, run as root, refuses a repository that another user owns; this one is the caller's own.
printf '[safe]\n\tdirectory = *\n' >"$work/checkout.gitconfig"
checkout_git() { GIT_CONFIG_GLOBAL=$work/checkout.gitconfig git "$@"; }

outcomes=()
# step NAME FUNCTION: runs FUNCTION of this script in PID and mount namespaces of their own, in a
# process group of its own (job control puts a background job in one), so that Ctrl-C reaches
# only this script, whose cleanup ends the step; a signal interrupts the wait at once. It reads
# nothing: a read from the terminal would stop it. Records its outcome and time; fails as it does.
step() {
  local name=$1 started=$SECONDS status=0
  shift
  echo "== $name"
  set -m
  unshare --pid --mount --fork --kill-child --propagation private bash -c \
    "set -euo pipefail; $(declare -p repo mirror ca_files base_packages cache base user work root)
     $(declare -f); \"\$@\"" - "$@" </dev/null &
  unshared=$!
  set +m
  wait "$unshared" || status=$?
  unshared=
  local outcome=passed
  [ $status -eq 0 ] || outcome="FAILED ($status)"
  outcomes+=("$name: $outcome in $((SECONDS - started)) s")
  echo "== ${outcomes[-1]}"
  return $status
}

# The functions below run inside a step's namespaces.

# The kernel's file systems in the root, for this step's mount namespace only.
# shellcheck disable=SC2317 # called through step
mount_root() {
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
}

# The tarball of a fresh minimal Debian 12, owners kept as numbers.
# shellcheck disable=SC2317 # called through step
make_base() {
  local staging=$work/base
  debootstrap --variant=minbase "--include=$(IFS=,; echo "${base_packages[*]}")" bookworm \
    "$staging" "$mirror"
  # What debootstrap took from this machine, and the packages it downloaded, stay out of it.
  rm -f "$staging/etc/hostname" "$staging/etc/resolv.conf" "$staging"/var/cache/apt/archives/*.deb
  mkdir -p "$cache"
  tar --numeric-owner -C "$staging" -czf "$base.partial" .
  rm -f "$cache"/debian-12-minbase*.tar.gz # those of other package lists
  mv "$base.partial" "$base"
}

# clone_head DIRECTORY: a clone of this repository at its HEAD.
# shellcheck disable=SC2317 # called through prepare_root
clone_head() {
  checkout_git clone --quiet --no-hardlinks "$repo" "$1"
  git -C "$1" checkout --quiet --detach "$(checkout_git -C "$repo" rev-parse HEAD)"
}

# The root, with an ordinary user who may use sudo, as a contributor's machine has one, and a
# clone for that user and one for root.
# shellcheck disable=SC2317 # called through step
prepare_root() {
  mkdir "$root"
  tar --numeric-owner -C "$root" -xzf "$base"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # The machine's own name, as Debian's installer writes it, else sudo says it cannot resolve it.
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$(hostname)" >"$root/etc/hosts"
  mount_root
  chroot "$root" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
  chmod 0440 "$root/etc/sudoers.d/$user"
  clone_head "$root/home/$user/quorvane"
  chroot "$root" chown -R "$user:" "/home/$user/quorvane"
  clone_head "$root/root/quorvane"
  [ ${#ca_files[@]} -gt 0 ] || return 0
  local file
  for file in "${ca_files[@]}"; do
    cp "$file" "$root/usr/local/share/ca-certificates/$(basename "$file" .crt).crt"
  done
  chroot "$root" update-ca-certificates >/dev/null
}

# in_root USER COMMAND...: runs COMMAND as USER in USER's clone, with a clean environment, as a
# login gives it: no display.
# shellcheck disable=SC2317 # called through run_step and ci_step
in_root() {
  local who=$1 home=/root path=/usr/sbin:/usr/bin:/sbin:/bin
  shift
  [ "$who" = root ] || home=/home/$who path=/usr/bin:/bin
  local environment=(HOME="$home" USER="$who" LOGNAME="$who" PATH="$path" LANG=C.UTF-8)
  [ ${#ca_files[@]} -eq 0 ] || environment+=(NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt)
  chroot "$root" runuser -u "$who" -- env -i "${environment[@]}" \
    sh -c 'cd ~/quorvane && exec "$@"' - "$@"
}

# shellcheck disable=SC2317 # called through step
run_step() {
  mount_root
  in_root "$user" make run || return
  local kept=$repo/build/bare-debian-screenshot.png
  mkdir -p "$repo/build"
  cp "$root/home/$user/quorvane/build/screenshot.png" "$kept"
  chown --reference="$repo" "$repo/build" "$kept" # the caller's, where sudo made the run root's
}

# shellcheck disable=SC2317 # called through step
ci_step() {
  mount_root
  in_root root env CI=true bash .ci/run
}

echo "Trying $(checkout_git -C "$repo" log -1 --format='%h %s')"
echo "(a clone of HEAD: what is not committed is not part of it)"
echo "Debian archive: $mirror; root: $root"
[ ${#ca_files[@]} -eq 0 ] ||
  echo "Certificate authorities of this machine's network, for this run only: ${ca_files[*]}"
if [ ! -e "$base" ]; then
  if ! command -v debootstrap >/dev/null; then
    echo "Installing on this machine: debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap \
      >/dev/null
  fi
  step "base root ($base)" make_base || exit
fi
step "fresh root" prepare_root || exit

status=0
for name in "${steps[@]}"; do
  case $name in
    run) step "make run as $user" run_step || status=1 ;;
    ci) step "CI=true bash .ci/run as root" ci_step || status=1 ;;
  esac
done
echo "== summary"
printf '%s\n' "${outcomes[@]}"
exit $status
