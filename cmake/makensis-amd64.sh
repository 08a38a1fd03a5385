#!/bin/sh
# makensis for CPack, building the installer and its uninstaller as 64-bit
# programs (NSIS's amd64-unicode target). CPack also asks it for its version.
case "$*" in
*.nsi) exec makensis "-XTarget amd64-unicode" "$@" ;;
*) exec makensis "$@" ;;
esac
