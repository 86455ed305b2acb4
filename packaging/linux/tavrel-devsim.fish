# fish completion for tavrel-devsim: its switches, and files where they take one.

complete -c tavrel-devsim -f
complete -c tavrel-devsim -l help -d 'Show the help'
complete -c tavrel-devsim -l program-version -d "Print the program's name and version"
complete -c tavrel-devsim -l link -r -F -d 'Also make PATH a link to the terminal'
complete -c tavrel-devsim -l state -r -F -d 'Keep the configuration in FILE'
complete -c tavrel-devsim -l bus-replay -r -F -d 'Replay a capture of the bus'
complete -c tavrel-devsim -l lang -x -a 'ru en' -d 'The language to speak'
for option in version identify-byte short extra delay write-status bus-interval random-bus bus-gap vanish-after reappear-after
    complete -c tavrel-devsim -l $option -x
end
for option in silent bus-inside-replies bus-before-replies forget-writes pace verbose
    complete -c tavrel-devsim -l $option
end
