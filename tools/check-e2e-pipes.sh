#!/usr/bin/env bash
# Checks that no end-to-end script ends a pipe with a reader that may stop before its input ends:
# head, or grep with -q, -l, -L or -m (and their long names). The scripts run under
# `set -o pipefail`, where the command writing into such a reader fails with SIGPIPE once the
# reader has gone, and the check fails with it, by chance, the more often the longer the input.
# A reader that reads to the end takes its place: `grep ... >/dev/null`, `grep -c`, `sed -n 1p`,
# or the file read directly. Names each such pipe with its file and line and exits non-zero.
#   tools/check-e2e-pipes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t scripts < <(git ls-files -- 'tests/e2e/*.sh')
perl -e '
    my $failed = 0;
    for my $file (@ARGV) {
        open(my $in, "<", $file) or die "check-e2e-pipes: cannot read $file: $!\n";
        my ($command, $first) = ("", 0);
        while (my $line = <$in>) {
            chomp $line;
            next if $command eq "" && $line =~ /^\s*#/;
            $first = $. if $command eq "";
            $command .= " " . $line;
            # A command goes on past a line that ends in a pipe, a list operator or a backslash.
            next if $line =~ /(\||&&|\\)\s*$/;
            while ($command =~ /(?<!\|)\|(?!\|)&?\s*(head\b|grep((?:\s+-[^\s]*)*))/g) {
                my ($reader, $options) = ($1, $2 // "");
                my $early = $reader eq "head";
                my $argument = 0;
                for my $option (split " ", $options) {
                    if ($argument) { $argument = 0; next; }
                    last if $option eq "--";
                    if ($option =~ /^--/) {
                        $early ||= $option =~ /^--(quiet|silent|max-count|files-with-matches|files-without-match)\b/;
                        next;
                    }
                    # A short option that takes an argument ends its cluster, or is followed by it.
                    my @letters = split //, substr($option, 1);
                    for my $i (0 .. $#letters) {
                        $early ||= index("qlLm", $letters[$i]) >= 0;
                        next if index("ABCDdef", $letters[$i]) < 0;
                        $argument = $i == $#letters;
                        last;
                    }
                }
                next unless $early;
                (my $shown = $command) =~ s/^\s+//;
                print "check-e2e-pipes: $file:$first: a pipe ends in a reader that may stop early: $shown\n";
                $failed = 1;
                last;
            }
            $command = "";
        }
    }
    if ($failed) {
        print "check-e2e-pipes: under pipefail the writer into it fails with SIGPIPE when it stops; read to the ",
              "end instead (grep ... >/dev/null, grep -c, sed -n 1p, or the file itself)\n";
        exit 1;
    }
' "${scripts[@]}"
