# The steps of a test leg (scripts/test-windows.sh, scripts/test-arm64.sh),
# sourced by them: stages that print how long each took, and checks that
# count their failures without ending the leg.

started=$SECONDS
stage_start=$SECONDS
stage_name=
stage() { # stage NAME: ends the stage under way (prints its time), starts NAME
    local now=$SECONDS
    [ -n "$stage_name" ] && printf '== %s: %d s\n' "$stage_name" $((now - stage_start))
    stage_name=$1
    stage_start=$now
    [ -n "$stage_name" ] && printf '== %s ...\n' "$stage_name"
    return 0
}

failures=0
check() { # check DESCRIPTION COMMAND... : runs the command, reports the result
    local what=$1
    shift
    if "$@"; then
        printf '  ok    %s\n' "$what"
    else
        printf '  FAIL  %s\n' "$what"
        failures=$((failures + 1))
    fi
}

# finish NAME: ends the last stage, prints the leg's time and failures, and
# gives the leg's status.
finish() {
    stage ""
    printf '== %s: %d s, %d failure(s)\n' "$1" $((SECONDS - started)) "$failures"
    [ "$failures" -eq 0 ]
}
