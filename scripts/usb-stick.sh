#!/usr/bin/env bash
# Inserts a service stick into a unit running on a root (the demo's, a test's), or pulls it.
# The stick is the folder ROOT/media/usb0; the unit sees it when its mount appears in
# ROOT/etc/mtab (checked once a second), so the files are put in place first and the mount
# line comes last.
#   scripts/usb-stick.sh insert ROOT [--setup DIR] [--configuration DIR] [--package FILE]...
#       --setup DIR          setup files to import (tervane/upload_new_setup)
#       --configuration DIR  calibration tables to import (tervane/upload_new_configuration)
#       --package FILE       a software package (PK_R004, PK_R005...) for the update folder
#   scripts/usb-stick.sh remove ROOT
# The unit copies its setup to tervane/downloaded_setups/<serial>/ on the stick and writes
# its service log there while the stick is in.
set -euo pipefail

usage() {
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

[ $# -ge 2 ] || usage
action=$1
root=$2
shift 2
[ -d "$root" ] || { echo "no such root: $root" >&2; exit 2; }
stick=$root/media/usb0
mtab=$root/etc/mtab
line="/dev/sda1 /media/usb0 vfat rw,relatime 0 0"

case $action in
insert)
    mkdir -p "$stick" "$root/etc"
    while [ $# -gt 0 ]; do
        case $1 in
        --setup)
            [ $# -ge 2 ] && [ -d "$2" ] || usage
            mkdir -p "$stick/tervane/upload_new_setup"
            cp -r "$2"/. "$stick/tervane/upload_new_setup/"
            shift 2
            ;;
        --configuration)
            [ $# -ge 2 ] && [ -d "$2" ] || usage
            mkdir -p "$stick/tervane/upload_new_configuration"
            cp -r "$2"/. "$stick/tervane/upload_new_configuration/"
            shift 2
            ;;
        --package)
            [ $# -ge 2 ] && [ -f "$2" ] || usage
            mkdir -p "$stick/update"
            cp "$2" "$stick/update/"
            shift 2
            ;;
        *) usage ;;
        esac
    done
    [ -f "$mtab" ] || echo "/dev/root / ext4 rw,relatime 0 0" >"$mtab"
    grep -qF " /media/usb0 " "$mtab" || echo "$line" >>"$mtab"
    echo "stick inserted at $stick"
    ;;
remove)
    [ $# -eq 0 ] || usage
    if [ -f "$mtab" ]; then
        grep -vF " /media/usb0 " "$mtab" >"$mtab.new" || true
        mv "$mtab.new" "$mtab"
    fi
    echo "stick removed"
    ;;
*) usage ;;
esac
