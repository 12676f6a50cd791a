"""Reads back words with tesseract: the pictures given are read in one run (a list file, one
page each), and for each the share of the expected words found in what was read is told.
  ocr_words.py compare EXPECTED_FILE READ_FILE: EXPECTED_FILE has one line per picture, READ_FILE
  tesseract's pages (form feeds between them); prints "index found/total read-text" per picture.
Words are compared without case and the punctuation (and marks) at their ends; a word is found once per time it was read.
A bracket or bar at a word's end is taken off too: it is the edge of the frame the word stands in."""
import re
import sys
from collections import Counter


def words(text):
    """The words of a text, lower case, without the punctuation at their ends."""
    out = [w.strip(".,:;!?*'\"[]|") for w in re.split(r"\s+", text.lower())]
    return [w for w in out if w]


def found(expected, read):
    have = Counter(words(read))
    hits = 0
    for w in words(expected):
        if have[w] > 0:
            have[w] -= 1
            hits += 1
    return hits, len(words(expected))


def main():
    if len(sys.argv) != 4 or sys.argv[1] != "compare":
        print(__doc__)
        return 2
    expected = open(sys.argv[2]).read().split("\n")
    pages = open(sys.argv[3], errors="replace").read().split("\f")
    for i, line in enumerate(e for e in expected if e.strip()):
        read = pages[i] if i < len(pages) else ""
        hits, total = found(line, read)
        print("%d %d/%d %s" % (i, hits, total, " ".join(read.split())))
    return 0


sys.exit(main())
