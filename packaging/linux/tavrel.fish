# fish completion for tavrel (tavrel-devsim.fish is the simulated device's).
#
# tavrel itself says what fits where (`tavrel __complete WORD...`): its
# commands and options, the ports it finds, rows, switches, kinds, output
# functions, modifiers and the bus's modules, from its own tables; ":files"
# lines ask for file names (":files tvr": configuration files and folders).

# Files with one of the extensions given (any file without), in any case,
# and folders to walk into.
function __tavrel_files
    set -l cur (commandline -ct)
    for f in $cur*
        if test -d $f
            echo $f/
        else if test (count $argv) -eq 0
            echo $f
        else
            for ext in $argv
                if string match -qi -- "*.$ext" $f
                    echo $f
                end
            end
        end
    end
end

function __tavrel_complete
    set -l words (commandline -opc)
    set -l tool $words[1]
    set -e words[1]
    for line in (command $tool __complete $words (commandline -ct) 2>/dev/null)
        switch $line
            case ':files'
                __tavrel_files
            case ':files *'
                __tavrel_files (string split ' ' -- (string replace ':files ' '' -- $line))
            case '*'
                echo $line
        end
    end
end

complete -c tavrel -f -a '(__tavrel_complete)'
