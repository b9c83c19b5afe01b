# bash completion for ostrelay-cli                                   -*- shell-script -*-
#
# Completes the commands, each command's options (as its --help lists them), the values of the
# options that take one of a few words, and file and folder names where an argument is one.

_ostrelay_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--option=value" arrives split at the "=": "--option" "=" "value".
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W \
      "mark exif convert resize rename t2p version --help --version" -- "$cur")
    return
  fi

  # Each command's options, and what its arguments are: files, folders, or either.
  local jpeg="--quality --sampling --grey --flags"
  local options arguments
  case ${COMP_WORDS[1]} in
    mark)
      options="--files-from --jobs --settings --type --format --place --no-custom --no-exif
               --strip-metadata $jpeg --help --help-all"
      arguments=folders ;;
    exif)
      options="--apply --no-custom --no-exif --help"
      arguments=files ;;
    convert)
      options="$jpeg --strip-metadata --help"
      arguments=files ;;
    resize)
      options="--size --width --height --strip-metadata $jpeg --help --help-all"
      arguments=paths ;;
    rename)
      options="--type --prefix --type-prefix --random --keep-name --help --help-all"
      arguments=folders ;;
    t2p)
      options="--lines --name --background $jpeg --help --help-all"
      arguments=files ;;
    *)
      return ;;
  esac

  # The value of the option before it.
  local values=
  case $prev in
    --type)
      values="jpg bmp gif"
      [[ ${COMP_WORDS[1]} == mark ]] && values+=" allpic" ;;
    --format) values="jpeg bmp" ;;
    --place) values="temp source" ;;
    --sampling) values="2x2 2x1 1x2 1x1" ;;
    --files-from | --settings | --background)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    --jobs | --quality | --flags | --size | --width | --height | --lines | --prefix | --name | \
      --apply)
      COMPREPLY=()
      return ;;
  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
    return
  fi

  # After "--" every word is an argument.
  local i only_arguments=
  for ((i = 2; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && only_arguments=1
  done
  if [[ -z $only_arguments && $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  compopt -o filenames 2>/dev/null
  if [[ $arguments == folders ]]; then
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -F _ostrelay_cli ostrelay-cli
