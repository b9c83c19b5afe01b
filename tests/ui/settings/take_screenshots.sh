#!/usr/bin/env bash
# Takes pictures of the five mark settings windows under a virtual X display (Xvfb) into docs/.
# Usage: tests/ui/settings/take_screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
OSTRELAY_HOME=$home FONTCONFIG_FILE=$build/bin/fonts.conf QT_QPA_PLATFORM=xcb \
  OSTRELAY_SCREENSHOT_DIR=$PWD/docs \
  xvfb-run -a -s "-screen 0 1280x900x24" "$build/bin/tst_settings_screenshots"
ls -l docs/Frm*.png
