#!/usr/bin/env bash
# Checks that every constant name of the program's sources has one definition. A constexpr name
# defined twice, or a const constant or an object-like #define of one name in two files, is either a
# local copy of a concept (delete it and include the header that owns the concept) or two things
# under one name (rename each to say what it is). Names each such constant with its files and exits
# non-zero. Function-like macros are not constants; #define alternatives within one file are one
# definition.
#   tools/check-constants.sh
set -euo pipefail
cd "$(dirname "$0")/.."

definition='^\s*((static )?(inline )?const(expr)? [a-zA-Z0-9_:<> ]+ [A-Z][A-Z0-9_]+\s*(=|\[|\{)|#\s*define [A-Z][A-Z0-9_]+(\s|$))'

git grep -nE "$definition" -- 'Kel/src/*' 'Orv/src/*' 'STU/*' 'platform/*' 'src/*' | perl -e '
    my (%constexpr_lines, %files);
    while (my $line = <STDIN>) {
        my ($file, $number, $text) = $line =~ /^([^:]+):(\d+):(.*)$/ or next;
        my $name;
        if ($text =~ /^\s*(?:static )?(?:inline )?constexpr [a-zA-Z0-9_:<> ]+ ([A-Z][A-Z0-9_]+)\s*(?:=|\[|\{)/) {
            $name = $1;
            $constexpr_lines{$name}++;
        } elsif ($text =~ /^\s*(?:static )?(?:inline )?const [a-zA-Z0-9_:<> ]+ ([A-Z][A-Z0-9_]+)\s*(?:=|\[|\{)/
                 || $text =~ /^\s*#\s*define ([A-Z][A-Z0-9_]+)(?:\s|$)/) {
            $name = $1;
        } else {
            next;
        }
        push @{$files{$name}}, "$file:$number";
    }
    my $failed = 0;
    for my $name (sort keys %files) {
        my %distinct = map { (split /:/)[0] => 1 } @{$files{$name}};
        next unless ($constexpr_lines{$name} // 0) > 1 || keys %distinct > 1;
        print "check-constants: $name is defined more than once: @{$files{$name}}\n";
        $failed = 1;
    }
    if ($failed) {
        print "check-constants: keep one definition in the header that owns the concept and include it, ",
              "or rename the copies that are other things to say what they are (CONTRIBUTING.md, Names)\n";
        exit 1;
    }
'
