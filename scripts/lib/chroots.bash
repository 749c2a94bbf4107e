# SPDX-License-Identifier: GPL-3.0-or-later
# What scripts/in-debian and scripts/package share about Debian chroots. Sourced, not run.

# The Debian archive this machine's apt uses, so that a chroot reaches nothing else.
debian_archive() {
  local uri
  uri=$(sed -n 's/^URIs: *\(http[^ ]*debian\/*\)$/\1/p' /etc/apt/sources.list.d/*.sources \
    2>/dev/null | head -n1)
  if [[ -z $uri ]]; then
    uri=$(sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\(http[^ ]*\) .*main.*/\2/p' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      grep -v security | head -n1)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

# mmdebstrap's arguments for <suite> from that archive: debian_mmdebstrap <suite> <output>
# [option...] makes the chroot (a folder, or a tarball when <output> ends in .tar).
debian_mmdebstrap() {
  local suite=$1 output=$2
  shift 2
  local options=()
  # sid's Release file is signed for a week at a time and may have run out on a mirror.
  if [[ $suite == sid || $suite == unstable ]]; then
    options+=(--aptopt='Acquire::Check-Valid-Until "false"')
  fi
  mmdebstrap "${options[@]}" "$@" "$suite" "$output" \
    "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_archive) $suite main"
}

# chroot_run <root> <folder inside> <command...> runs the command in <folder> inside the chroot,
# with a clean environment, in a mount namespace of its own that takes the mounts of /proc,
# /dev, /dev/pts and /dev/shm with it whatever way the command ends. $CHROOT_BIND, if set, is a
# host folder shown at the same path inside; $CHROOT_USER, a user of the chroot to run as;
# $CHROOT_OFFLINE=yes cuts the network off.
chroot_run() {
  local network=()
  if [[ ${CHROOT_OFFLINE:-} == yes ]]; then network=(--net); fi
  unshare --mount --propagation private "${network[@]}" bash -euo pipefail -c '
    target=$1 folder=$2 bind=$3 user=$4
    shift 4
    mount --rbind /proc "$target/proc"
    mount --rbind /dev "$target/dev"
    mountpoint -q "$target/dev/pts" || mount --bind /dev/pts "$target/dev/pts"
    mountpoint -q "$target/dev/shm" || mount --bind /dev/shm "$target/dev/shm"
    touch "$target/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$target/etc/resolv.conf"
    if [[ -n $bind ]]; then
      mkdir -p "$target$bind"
      mount --bind "$bind" "$target$bind"
    fi
    if [[ -n $user ]]; then
      as_user=(--userspec="$user:$user")
      home=/nonexistent
    else
      as_user=()
      home=/root
    fi
    exec chroot "${as_user[@]}" "$target" /usr/bin/env -i \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME="$home" \
      LANG=C.UTF-8 TERM="${TERM:-dumb}" bash -c "cd \"\$0\" && exec \"\$@\"" "$folder" "$@"
  ' chroot_run "$1" "$2" "${CHROOT_BIND:-}" "${CHROOT_USER:-}" "${@:3}"
}
