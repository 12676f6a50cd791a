#!/usr/bin/env bash
# Checks that no end-to-end script ends a pipe with a reader that may stop before its input ends:
# head; grep with -q, -l, -L or -m (and their long names), wherever they stand among its words (GNU
# grep takes an option after the pattern too); awk whose program holds an exit; sed whose script
# holds its q or Q command. The scripts run under `set -o pipefail`, where the command writing into
# such a reader fails with SIGPIPE once the reader has gone, and the check fails with it, by chance,
# the more often the longer the input. A reader that reads to the end takes its place:
# `grep ... >/dev/null`, `grep -c`, `sed -n 1p`, awk that keeps what it found for its END, or the
# file read directly. Names each such pipe with its file and line and exits non-zero. Before the
# scripts it checks itself on a few commands whose verdict is known, and stops (exit 2) when it
# misjudges one.
#   tools/check-e2e-pipes.sh [FILE...]    (default: every tests/e2e/*.sh the checkout holds)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$#" -gt 0 ]; then
  scripts=("$@")
else
  mapfile -t scripts < <(git ls-files -- 'tests/e2e/*.sh')
fi
perl - "${scripts[@]}" <<'PERL'
use strict;
use warnings;

# Where the pipes of a command are, and whether the command goes on past its text (an open quote or
# substitution), and the here-documents it begins. A pipe is a | outside quotes, not ||; one within
# a $( ) counts as well.
sub scan {
    my ($text) = @_;
    my @stack = ("top");
    my (@pipes, @heredocs);
    my $n = length $text;
    for (my $i = 0; $i < $n; $i++) {
        my $c = substr($text, $i, 1);
        my $context = $stack[-1];
        if ($context eq "single") {
            pop @stack if $c eq "'";
            next;
        }
        if ($c eq "\\") {
            $i++;
            next;
        }
        if ($context eq "double") {
            if ($c eq "\"") {
                pop @stack;
            } elsif (substr($text, $i, 2) eq "\$(") {
                push @stack, "sub";
                $i++;
            }
            next;
        }
        if ($c eq "'") { push @stack, "single"; next; }
        if ($c eq "\"") { push @stack, "double"; next; }
        if (substr($text, $i, 2) eq "\$(") { push @stack, "sub"; $i++; next; }
        if ($c eq "(") { push @stack, "sub"; next; }
        if ($c eq ")") { pop @stack if @stack > 1; next; }
        if ($c eq "#" && ($i == 0 || substr($text, $i - 1, 1) =~ /[\s;(]/)) {
            my $end = index($text, "\n", $i);
            $i = $end < 0 ? $n : $end - 1;
            next;
        }
        if (substr($text, $i, 3) eq "<<<") { $i += 2; next; }
        if (substr($text, $i, 2) eq "<<") {
            push @heredocs, [$2, $1 ne ""] if substr($text, $i + 2) =~ /^(-?)\s*['"]?(\w+)/;
            $i++;
            next;
        }
        if ($c eq "|") {
            if (substr($text, $i + 1, 1) eq "|") { $i++; next; }
            push @pipes, $i + 1 + (substr($text, $i + 1, 1) eq "&" ? 1 : 0);
        }
    }
    return (\@pipes, \@heredocs, @stack > 1);
}

# The words of the command that begins at offset at, as the shell hands them over (quotes taken
# off), up to its end: a pipe, a list operator, a ) closing it, or a line end. A redirection and its
# target are no words of it.
sub command_words {
    my ($text, $at) = @_;
    my (@words, $word);
    my ($depth, $redirected) = (0, 0);
    my $n = length $text;
    my $end_word = sub {
        if (defined $word) { push @words, $word unless $redirected; $redirected = 0; }
        undef $word;
    };
    $at++ while $at < $n && substr($text, $at, 1) =~ /\s/;
    for (my $i = $at; $i < $n;) {
        my $c = substr($text, $i, 1);
        if ($depth == 0) {
            last if $c =~ /[|;&)\n]/;
            if ($c =~ /\s/) { $end_word->(); $i++; next; }
            if ($c eq "<" || $c eq ">") {
                undef $word if defined $word && $word =~ /^\d+$/;
                $end_word->();
                $i++ while $i < $n && substr($text, $i, 1) =~ /[<>&]/;
                $i++ while $i < $n && substr($text, $i, 1) =~ /[ \t]/;
                $redirected = 1;
                next;
            }
        }
        if ($c eq "'") {
            my $close = index($text, "'", $i + 1);
            $close = $n if $close < 0;
            $word .= substr($text, $i + 1, $close - $i - 1);
            $i = $close + 1;
            next;
        }
        if ($c eq "\"") {
            $word .= "";
            for ($i++; $i < $n && substr($text, $i, 1) ne "\""; $i++) {
                $i++ if substr($text, $i, 1) eq "\\" && substr($text, $i + 1, 1) =~ /[\\"\$`]/;
                $word .= substr($text, $i, 1);
            }
            $i++;
            next;
        }
        if ($c eq "\\") { $word .= substr($text, $i + 1, 1); $i += 2; next; }
        $depth++ if $c eq "(";
        $depth-- if $c eq ")";
        $word .= $c;
        $i++;
    }
    $end_word->();
    return @words;
}

# Whether a sed script holds a q or Q command: its commands read with their addresses, and the
# text of s, y, a, i, c, the file names and the labels passed over.
sub sed_quits {
    my ($script) = @_;
    my $n = length $script;
    my $i = 0;
    my $delimited = sub {    # passes over one part ended by the delimiter d, escapes included
        my ($d) = @_;
        for (; $i < $n && substr($script, $i, 1) ne $d; $i++) { $i++ if substr($script, $i, 1) eq "\\"; }
        $i++;
    };
    my $to_line_end = sub { $i++ while $i < $n && substr($script, $i, 1) ne "\n"; };
    while ($i < $n) {
        $i++ while $i < $n && substr($script, $i, 1) =~ /[\s;{}]/;
        last if $i >= $n;
        for my $part (1, 2) {    # up to two addresses: a line, $, /regex/ or \cregexc, with ~step
            if (substr($script, $i) =~ /^(\d+|\$)/) {
                $i += length $1;
            } elsif (substr($script, $i, 1) eq "/") {
                $i++;
                $delimited->("/");
            } elsif (substr($script, $i, 1) eq "\\") {
                my $d = substr($script, $i + 1, 1);
                $i += 2;
                $delimited->($d);
            } else {
                last;
            }
            $i++ while $i < $n && substr($script, $i, 1) =~ /[IM]/;
            $i += length $1 if substr($script, $i) =~ /^(~\d+)/;
            last unless substr($script, $i, 1) eq ",";
            $i++;
            $i += length $1 if substr($script, $i) =~ /^([+~]\d+)/;
        }
        $i++ while $i < $n && substr($script, $i, 1) =~ /[\s!]/;
        last if $i >= $n;
        my $command = substr($script, $i++, 1);
        return 1 if $command eq "q" || $command eq "Q";
        if ($command eq "s" || $command eq "y") {
            my $d = substr($script, $i++, 1);
            $delimited->($d);
            $delimited->($d);
            $to_line_end->() if $command eq "s" && substr($script, $i) =~ /^[^;\n}]*w/;
        } elsif ($command =~ /[aicrRwWe]/) {
            $to_line_end->();
        } elsif ($command =~ /[btT:]/) {
            $i++ while $i < $n && substr($script, $i, 1) !~ /[;\n]/;
        }
    }
    return 0;
}

# Why the reader given by its words may stop before the end of its input, or "" when it reads to
# the end.
sub stops_early {
    my ($reader, @args) = @_;
    $reader =~ s{.*/}{};
    return "head stops after its lines" if $reader eq "head";
    if ($reader =~ /^[ef]?grep$/) {
        my ($argument, $ended) = (0, 0);
        for my $word (@args) {
            if ($argument) { $argument = 0; next; }
            last if $word eq "--";
            next unless $word =~ /^-./;
            if ($word =~ /^--/) {
                return "grep $word stops at what it looks for"
                    if $word =~ /^--(quiet|silent|max-count|files-with-matches|files-without-match)\b/;
                $argument = $word =~ /^--(regexp|file|after-context|before-context|context|label|group-separator)$/;
                next;
            }
            # A short option that takes an argument ends its cluster, or is followed by it.
            my @letters = split //, substr($word, 1);
            for my $k (0 .. $#letters) {
                return "grep -$letters[$k] stops at what it looks for" if index("qlLm", $letters[$k]) >= 0;
                next if index("ABCDdef", $letters[$k]) < 0;
                $argument = $k == $#letters;
                last;
            }
        }
        return "";
    }
    if ($reader =~ /^[gm]?awk$/) {
        my ($argument, @program) = (0);
        for my $word (@args) {
            if ($argument) { $argument = 0; next; }
            if (!@program && $word =~ /^-[Fvf]$/) { $argument = 1; next; }
            if (!@program && $word =~ /^-/) { last if $word eq "--"; next; }
            push @program, $word;
            last;
        }
        return "" unless @program;
        (my $code = $program[0]) =~ s{"(?:[^"\\]|\\.)*"}{""}g;
        $code =~ s{/(?:[^/\\\n]|\\.)+/}{//}g;
        return $code =~ /\bexit\b/ ? "awk stops at its exit" : "";
    }
    if ($reader eq "sed") {
        my ($argument, @scripts, $given) = (0);
        for my $word (@args) {
            if ($argument) { push @scripts, $word if $argument == 1; $argument = 0; next; }
            if ($word =~ /^(-e|--expression)$/) { $argument = 1; $given = 1; next; }
            if ($word =~ /^(-f|--file|-l|--line-length)$/) { $argument = 2; $given = 1 if $word =~ /f/; next; }
            if ($word =~ /^--expression=(.*)$/s) { push @scripts, $1; $given = 1; next; }
            if ($word =~ /^-[^-]*e(.+)$/s) { push @scripts, $1; $given = 1; next; }
            next if $word =~ /^-/;
            push @scripts, $word unless $given;
            last unless $given;
        }
        return sed_quits(join("\n", @scripts)) ? "sed stops at its q" : "";
    }
    return "";
}

# Each pipe of a command whose reader may stop early, as its reason.
sub early_pipes {
    my ($command) = @_;
    my ($pipes) = scan($command);
    my @reasons;
    for my $at (@$pipes) {
        my @words = command_words($command, $at);
        next unless @words;
        my $why = stops_early(@words);
        push @reasons, $why if $why ne "";
    }
    return @reasons;
}

# The check checks itself first: each command with whether a pipe of it may stop early.
my @known = (
    [1, q{x | head -n 1}],
    [1, q{x | grep -q foo}],
    [1, q{x | grep foo -q}],
    [1, q{x | grep -F "a b" --quiet}],
    [1, q{x |& grep -Eq "a|b"}],
    [1, q{y=$(x | grep -l foo)}],
    [1, q{x | grep -c foo | grep -m1 x >/dev/null}],
    [1, q{x | awk "/a/ { print; exit }"}],
    [1, q{x | awk -F: '$1 == "a" { exit 1 }'}],
    [1, q{x | sed -n '/a/{p;q}'}],
    [1, q{x | sed 5q}],
    [1, q{x | sed -e 's/a/b/' -e '3Q'}],
    [1, q{[ "$(x | sed -n '$!{h;d};q')" = y ]}],
    [0, q{x | grep -c foo}],
    [0, q{x | grep -F foo >/dev/null}],
    [0, q{x | grep -e -q foo}],
    [0, q{x | grep -- -q}],
    [0, q{x | grep -A 2 foo 2>/dev/null}],
    [0, q{x | sed 's/q/Q/g'}],
    [0, q{x | sed -n '/quit/p'}],
    [0, q{x | sed 'y/q/Q/'}],
    [0, q{x | sed -n 1p}],
    [0, q{x | awk '{ n++ } END { print n }'}],
    [0, q{x | awk '/exit code/ { print "exit" }'}],
    [0, q{grep -q foo file}],
    [0, q{x || grep -q foo file}],
    [0, q{echo "a | head -1"}],
    [0, q{echo 'b | grep -q c'}],
    [0, q{x | tr "\n" " "}],
);
my $misjudged = 0;
for my $case (@known) {
    my ($early, $command) = @$case;
    my @reasons = early_pipes($command);
    next if (@reasons ? 1 : 0) == $early;
    print "check-e2e-pipes: misjudges its own example (", ($early ? "missed" : "named"), "): $command\n";
    $misjudged = 1;
}
exit 2 if $misjudged;

my $failed = 0;
sub check_command {
    my ($file, $first, $command) = @_;
    for my $why (early_pipes($command)) {
        (my $shown = $command) =~ s/\s*\n\s*/ /g;
        $shown =~ s/^\s+//;
        print "check-e2e-pipes: $file:$first: a pipe ends in a reader that may stop early ($why): $shown\n";
        $failed = 1;
        last;
    }
}
for my $file (@ARGV) {
    open(my $in, "<", $file) or die "check-e2e-pipes: cannot read $file: $!\n";
    # The command read so far, its first line, the here-documents whose text comes next and how
    # many of the command's here-documents have been met.
    my ($command, $first, @bodies, $met) = ("", 0);
    $met = 0;
    while (my $line = <$in>) {
        chomp $line;
        if (@bodies) {
            my ($tag, $tabs) = @{$bodies[0]};
            (my $end = $line) =~ s/^\t+// if $tabs;
            $end = $line unless $tabs;
            shift @bodies if $end eq $tag;
            next;
        }
        next if $command eq "" && $line =~ /^\s*#/;
        $first = $. if $command eq "";
        # A line after a backslash goes on the same line; one after a pipe, a list operator or
        # inside a quote on the next.
        if ($command =~ s/\\\s*$/ /) {
            $command .= $line;
        } else {
            $command .= ($command eq "" ? "" : "\n") . $line;
        }
        my ($pipes, $heredocs, $open) = scan($command);
        push @bodies, @$heredocs[$met .. $#$heredocs];
        $met = @$heredocs;
        # A command goes on past a line that ends in a pipe, a list operator or a backslash, or
        # inside a quote or a substitution.
        next if $open || $line =~ /(\||&&|\\)\s*$/;
        check_command($file, $first, $command);
        ($command, $met) = ("", 0);
    }
    check_command($file, $first, $command) if $command ne "";
}
if ($failed) {
    print "check-e2e-pipes: under pipefail the writer into it fails with SIGPIPE when it stops; read to the ",
          "end instead (grep ... >/dev/null, grep -c, sed -n 1p, awk that keeps what it found for its END, or the ",
          "file itself)\n";
    exit 1;
}
PERL
