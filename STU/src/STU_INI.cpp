/*
 * Composes, completes and reads settings files made of sections and "key = value" lines. New text
 * is built in an Ini_Text, which remembers a failed allocation, so callers append freely and test
 * it once at the end. To complete a file, its whole text is split by Classify into Line_Info
 * spans, each schema row is looked up with Has_Key, and the missing rows are spliced in commented
 * out, with a backup written before the file is replaced. Value lookup takes another path: it
 * reads line by line and cuts comments off, so a commented-out key is present for Has_Key yet
 * yields no value.
 */
#include "STU_INI.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "STU_File.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"

namespace {

// Folds ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97), and bytes of accented
// letters stay as they are.
int Lower(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// a is a span inside a larger text with no NUL at its end, hence the explicit length; b is an
// ordinary C string. Comparing lengths first keeps a prefix such as "Wid" from matching "Width"
// and keeps the loop inside both.
bool Equal_No_Case(const char *a, size_t a_length, const char *b)
{
    size_t b_length = strlen(b);
    if (a_length != b_length) return false;
    for (size_t i = 0; i < a_length; i++)
        if (Lower((unsigned char)a[i]) != Lower((unsigned char)b[i])) return false;
    return true;
}

// LINE_KEY covers live and commented-out settings alike; LINE_OTHER takes what is left, blank
// lines and plain remarks included.
enum Line_Kind { LINE_OTHER, LINE_SECTION, LINE_KEY };

// One line as offsets into the text given to Classify, not as copies: it means something only
// together with that same, unchanged text. The name fields stay 0 for LINE_OTHER.
struct Line_Info {
    size_t start;  // first byte of the line
    size_t end;    // one past the last byte, "\r" excluded
    size_t next;   // start of the following line
    Line_Kind kind;
    size_t name_start;  // section name or key
    size_t name_length;
    bool blank;
};

// Narrows the half-open span [start, end) in place. A span of blanks alone ends with start equal
// to end; the two never cross, so end - start is always a valid length.
void Trim_Span(const char *text, size_t *start, size_t *end)
{
    while (*start < *end && (text[*start] == ' ' || text[*start] == '\t')) (*start)++;
    while (*end > *start && (text[*end - 1] == ' ' || text[*end - 1] == '\t')) (*end)--;
}

// The file's text by its length: a NUL byte is part of the line it stands in, never its end.
std::vector<Line_Info> Classify(const char *text, size_t length)
{
    std::vector<Line_Info> lines;
    size_t pos = 0;
    while (pos < length) {
        Line_Info info{};
        info.start = pos;
        const char *newline = static_cast<const char *>(memchr(text + pos, '\n', length - pos));
        size_t end = newline ? (size_t)(newline - text) : length;
        // A last line without a newline gets next == length, which ends the loop and is also a
        // valid insertion point at the end of the text.
        info.next = newline ? end + 1 : length;
        // For "a=1\r\n" at offset 0, end becomes 3 and next 5. The test end > pos keeps an empty
        // line from looking at a byte of the line before it.
        if (end > pos && text[end - 1] == '\r') end--;
        info.end = end;
        size_t p = pos;
        while (p < end && (text[p] == ' ' || text[p] == '\t')) p++;
        info.blank = p == end;
        info.kind = LINE_OTHER;
        if (p < end && text[p] == '[') {
            const char *close = static_cast<const char *>(memchr(text + p, ']', end - p));
            // A "[" that is never closed on its line is no section; it falls through to the key
            // test below. Whatever follows the "]" is ignored.
            if (close != nullptr) {
                size_t s = p + 1, e = (size_t)(close - text);
                Trim_Span(text, &s, &e);
                info.kind = LINE_SECTION;
                info.name_start = s;
                info.name_length = e - s;
            }
        }
        // Comment signs are skipped before looking for "=", so "; Width = 80" is a key named
        // Width. This is what lets Add_Missing recognise the rows it wrote commented out earlier
        // instead of adding them again. A remark such as "# speed = fast" counts as the key speed
        // too.
        if (info.kind == LINE_OTHER) {
            while (p < end && (text[p] == ';' || text[p] == '#' || text[p] == ' ' || text[p] == '\t')) p++;
            const char *equals = static_cast<const char *>(memchr(text + p, '=', end - p));
            if (equals != nullptr) {
                size_t s = p, e = (size_t)(equals - text);
                Trim_Span(text, &s, &e);
                // A line like "= 5" has no name before the sign and stays LINE_OTHER.
                if (e > s) {
                    info.kind = LINE_KEY;
                    info.name_start = s;
                    info.name_length = e - s;
                }
            }
        }
        lines.push_back(info);
        pos = info.next;
    }
    return lines;
}

// Writes each piece between newlines as its own comment line: "a\n\nb" gives "; a", ";" and "; b".
// An empty string still gives one ";" line, and a trailing newline one more; only null writes
// nothing.
void Append_Comment_Lines(Ini_Text *t, const char *comment, const char *line_end)
{
    if (comment == nullptr) return;
    const char *p = comment;
    for (;;) {
        const char *newline = strchr(p, '\n');
        size_t length = newline ? (size_t)(newline - p) : strlen(p);
        if (length == 0) {
            STU_INI_Text_Append(t, ";");
        } else {
            STU_INI_Text_Append(t, "; ");
            STU_INI_Text_Append_N(t, p, length);
        }
        STU_INI_Text_Append(t, line_end);
        if (newline == nullptr) break;
        p = newline + 1;
    }
}

// Gives the row's comment, then its setting: key K with default 5 becomes "K = 5", or "; K = 5"
// when commented. A null default leaves the value empty.
void Append_Row_Block(Ini_Text *t, const Settings_Schema *row, bool commented, const char *line_end)
{
    Append_Comment_Lines(t, row->comment, line_end);
    if (commented) STU_INI_Text_Append(t, "; ");
    STU_INI_Text_Append(t, row->key);
    STU_INI_Text_Append(t, " = ");
    STU_INI_Text_Append(t, row->default_value ? row->default_value : "");
    STU_INI_Text_Append(t, line_end);
}

bool Ends_With_Newline(const Ini_Text *t) { return t->length > 0 && t->text[t->length - 1] == '\n'; }

// True if the key stands under any occurrence of the section, since a file may open the same
// section several times. Keys before the first section header belong to none and never match.
bool Has_Key(const std::vector<Line_Info> &lines, const char *text, const char *section, const char *key)
{
    bool in_section = false;
    for (const Line_Info &line : lines) {
        if (line.kind == LINE_SECTION)
            in_section = Equal_No_Case(text + line.name_start, line.name_length, section);
        else if (line.kind == LINE_KEY && in_section && Equal_No_Case(text + line.name_start, line.name_length, key))
            return true;
    }
    return false;
}

// The size of an open regular file, -1 when it cannot be told.
long long Stream_Size(FILE *file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return (long long)info.st_size;
}

void Say_Too_Large(char *reason, size_t reason_size, long long size)
{
    if (reason != nullptr && reason_size > 0)
        snprintf(reason, reason_size, "%lld bytes, more than the %zu a settings file may hold", size, STU_INI_FILE_MAX);
}

int File_State(const char *path, char *reason, size_t reason_size)
{
    if (reason != nullptr && reason_size > 0) reason[0] = '\0';
    // Cleared so that a failure which sets no errno is not explained by an older, unrelated error.
    errno = 0;
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr) {
        const int error = errno;
        if (stu_open_error_is_absence(error)) return STU_INI_FILE_ABSENT;
        if (reason != nullptr && reason_size > 0)
            snprintf(reason, reason_size, "%s",
                     error == STU_NOT_REGULAR ? stu_entry_kind_text(path) : stu_open_error_text(error));
        return STU_INI_FILE_UNUSABLE;
    }
    const long long size = Stream_Size(file);
    if (size > (long long)STU_INI_FILE_MAX) {
        fclose(file);
        Say_Too_Large(reason, reason_size, size);
        return STU_INI_FILE_UNUSABLE;
    }
    // A file that opens but cannot be read (some files of /proc, a failing disk) holds no settings
    // to use: it is said with the system's reason, as one that cannot be opened is.
    std::vector<unsigned char> bytes;
    errno = 0;
    const int read = STU_Read_Stream_At_Most(file, bytes, STU_INI_FILE_MAX + 1);
    // Saved before fclose, which may change errno.
    const int error = errno;
    fclose(file);
    if (!read) {
        if (reason != nullptr && reason_size > 0)
            snprintf(reason, reason_size, "reading it failed: %s", stu_open_error_text(error));
        return STU_INI_FILE_UNUSABLE;
    }
    return STU_INI_FILE_USABLE;
}

// Nothing at all of that name, not even a link that leads nowhere.
bool Name_Is_Free(const char *path)
{
    struct stat info;
    // Failures other than ENOENT, a folder that may not be searched for instance, count as taken,
    // so a name is used only when it is known to be free.
    return lstat(path, &info) != 0 && errno == ENOENT;
}

// "<stem>_backup_<time>[_n]<extension>", the first name that does not exist.
// A free name for the backup of path, beside it. false when the names are too long for a path
// (too_long set) or all 99 are taken.
bool Backup_Name(const char *path, char *out, size_t size, bool *too_long)
{
    *too_long = false;
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local;
    // The condition itself fills stamp, so success needs no further work. If the local time cannot
    // be had or formatted, the raw time value takes its place.
    if (localtime_r(&now, &local) != nullptr && strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local) > 0) {
    } else {
        snprintf(stamp, sizeof stamp, "%lld", (long long)now);
    }
    const char *last_slash = strrchr(path, '/');
    const char *component = last_slash ? last_slash + 1 : path;
    // Looked for in the last path component only, so that "conf.d/settings" is not split at the
    // dot of its folder; it simply has no extension.
    const char *dot = strrchr(component, '.');
    size_t stem_length = dot ? (size_t)(dot - path) : strlen(path);
    const char *extension = dot ? dot : "";
    for (int n = 1; n <= 99; n++) {
        int length;
        // For "dir/a.ini" the first try is "dir/a_backup_<time>.ini", the next
        // "dir/a_backup_<time>_2.ini", and so on up to _99.
        if (n == 1)
            length = snprintf(out, size, "%.*s_backup_%s%s", (int)stem_length, path, stamp, extension);
        else
            length = snprintf(out, size, "%.*s_backup_%s_%d%s", (int)stem_length, path, stamp, n, extension);
        // snprintf returns the length without the NUL, so a length equal to size is already cut
        // short. Later names are no shorter, so there is no point in trying them.
        if (length < 0 || (size_t)length >= size) {
            *too_long = true;
            return false;
        }
        if (Name_Is_Free(out)) return true;
    }
    return false;
}

}  // namespace

void STU_INI_Text_Init(Ini_Text *t)
{
    t->text = nullptr;
    t->length = 0;
    t->capacity = 0;
    t->failed = 0;
}

// Keeps length + 1 <= capacity with a NUL at text[length], so text is a C string after any
// successful append. s must not point into t->text, because realloc may move that block. A null s
// is skipped without marking a failure.
void STU_INI_Text_Append_N(Ini_Text *t, const char *s, size_t n)
{
    if (t->failed || s == nullptr) return;
    if (t->length + n + 1 > t->capacity) {
        // Capacity starts at 1024 and doubles: with 1000 bytes held and 100 to add, 1101 are
        // needed and the block grows to 2048.
        size_t capacity = t->capacity ? t->capacity : 1024;
        while (t->length + n + 1 > capacity) capacity *= 2;
        char *grown = static_cast<char *>(realloc(t->text, capacity));
        // A failed realloc leaves the old block allocated and still in t->text, so
        // STU_INI_Text_Free must be called after a failure too.
        if (grown == nullptr) {
            t->failed = 1;
            return;
        }
        t->text = grown;
        t->capacity = capacity;
    }
    memcpy(t->text + t->length, s, n);
    t->length += n;
    t->text[t->length] = '\0';
}

void STU_INI_Text_Append(Ini_Text *t, const char *s)
{
    if (s != nullptr) STU_INI_Text_Append_N(t, s, strlen(s));
}

// Resets the fields after freeing, so a second call is harmless and the object can be filled
// again.
void STU_INI_Text_Free(Ini_Text *t)
{
    free(t->text);
    STU_INI_Text_Init(t);
}

const char *STU_INI_Native_Eol(void) { return "\n"; }

int STU_INI_File_Exists(const char *path, char *reason, size_t reason_size)
{
    if (reason != nullptr && reason_size > 0) reason[0] = '\0';
    if (path == nullptr || path[0] == '\0') return STU_INI_FILE_ABSENT;
    return File_State(path, reason, reason_size);
}

// A null stream, or one whose size cannot be told, does not fit.
int STU_INI_Stream_Fits(FILE *file)
{
    const long long size = file != nullptr ? Stream_Size(file) : -1;
    return size >= 0 && size <= (long long)STU_INI_FILE_MAX;
}

int STU_INI_Text_Has_Key(const char *text, const char *section, const char *key)
{
    if (text == nullptr || section == nullptr || key == nullptr) return 0;
    return Has_Key(Classify(text, strlen(text)), text, section, key) ? 1 : 0;
}

// Gathers each section's rows under one header even when the schema scatters them: rows of
// sections A, B, A come out as [A] with both its rows, then [B]. Sections keep the order of their
// first row, and rows their order within a section.
char *STU_INI_Compose(const char *header, const Settings_Schema *schema, int rows, int comment_all,
                      const char *line_end)
{
    Ini_Text t;
    STU_INI_Text_Init(&t);
    Append_Comment_Lines(&t, header, line_end);
    for (int i = 0; i < rows; i++) {
        bool seen = false;
        for (int j = 0; j < i; j++)
            if (stu_stricmp(schema[j].section, schema[i].section) == 0) seen = true;
        // This section was written in full when its first row was reached.
        if (seen) continue;
        if (t.length > 0) STU_INI_Text_Append(&t, line_end);
        STU_INI_Text_Append(&t, "[");
        STU_INI_Text_Append(&t, schema[i].section);
        STU_INI_Text_Append(&t, "]");
        STU_INI_Text_Append(&t, line_end);
        for (int j = i; j < rows; j++) {
            if (stu_stricmp(schema[j].section, schema[i].section) != 0) continue;
            STU_INI_Text_Append(&t, line_end);
            Append_Row_Block(&t, &schema[j], comment_all || schema[j].always_commented, line_end);
        }
    }
    // With no header and no rows nothing was appended. Appending "" still allocates a block, so
    // null is returned only when memory runs out.
    if (t.text == nullptr && !t.failed) STU_INI_Text_Append(&t, "");
    if (t.failed) {
        STU_INI_Text_Free(&t);
        return nullptr;
    }
    return t.text;
}

// Leaves an identical file untouched. A file that is absent or cannot be read counts as different,
// so the write is tried and decides the result.
int STU_INI_Write_If_Different(const char *path, const char *text)
{
    if (path == nullptr || text == nullptr) return -1;
    size_t length = strlen(text);
    std::vector<unsigned char> existing;
    if (STU_Read_File(path, existing) && existing.size() == length &&
        (length == 0 || memcmp(existing.data(), text, length) == 0))
        return 0;
    return STU_Write_File_Atomic(path, text, length) ? 1 : -1;
}

int STU_INI_Add_Missing(const char *path, const Settings_Schema *schema, int rows, char *backup_out, size_t backup_size,
                        int *count_out, char *reason, size_t reason_size)
{
    if (count_out) *count_out = 0;
    if (backup_out && backup_size) backup_out[0] = '\0';
    if (reason && reason_size) reason[0] = '\0';
    // Records why and returns -1, so that a failing step can end the function in one statement.
    auto fail = [&](const char *why, const char *detail) {
        if (reason && reason_size) snprintf(reason, reason_size, "%s%s", why, detail);
        return -1;
    };
    if (path == nullptr || schema == nullptr) return -1;
    std::vector<unsigned char> bytes;
    errno = 0;
    FILE *file = stu_fopen_regular(path, "rb");
    if (file == nullptr)
        return fail("it cannot be read: ",
                    errno == STU_NOT_REGULAR ? stu_entry_kind_text(path) : stu_open_error_text(errno));
    // One byte past the limit tells a file too large without reading all of it; such a file is
    // left whole rather than completed, or backed up, from its first part.
    const long long size = Stream_Size(file);
    errno = 0;
    const int read = STU_Read_Stream_At_Most(file, bytes, STU_INI_FILE_MAX + 1);
    const int read_error = errno;
    fclose(file);
    if (!read) return fail("reading it failed: ", stu_open_error_text(read_error));
    // The limit is judged by the bytes actually read; size only serves the message.
    if (bytes.size() > STU_INI_FILE_MAX) {
        char too_large[128];
        Say_Too_Large(too_large, sizeof too_large, size);
        return fail("it is ", too_large);
    }
    std::string old_text(bytes.begin(), bytes.end());
    const char *text = old_text.c_str();
    // A single "\r\n" anywhere makes the added lines end that way; the existing lines are copied
    // byte for byte.
    const char *line_end = old_text.find("\r\n") != std::string::npos ? "\r\n" : "\n";

    std::vector<Line_Info> lines = Classify(text, old_text.size());
    std::vector<int> missing;
    for (int r = 0; r < rows; r++)
        if (!Has_Key(lines, text, schema[r].section, schema[r].key)) missing.push_back(r);
    // Nothing is missing, so neither the file nor a backup is written.
    if (missing.empty()) return 0;

    // For each missing row: the insertion point in the last occurrence of its section, or none.
    std::vector<long> insert_at(rows, -1);
    for (int r : missing) {
        long point = -1;
        bool in_section = false;
        for (const Line_Info &line : lines) {
            if (line.kind == LINE_SECTION) {
                in_section = Equal_No_Case(text + line.name_start, line.name_length, schema[r].section);
                // A later header of the same section overrides the point found so far, which is
                // how the last occurrence wins.
                if (in_section) point = (long)line.next;
                continue;
            }
            // Blank lines do not move the point, so those separating two sections stay after the
            // added rows. In "[A]\nx = 1\n\n[B]\n" a row missing from A goes in at offset 10,
            // right after "x = 1".
            if (in_section && !line.blank) point = (long)line.next;
        }
        insert_at[r] = point;
    }

    Ini_Text t;
    STU_INI_Text_Init(&t);
    std::vector<long> points;
    for (int r : missing)
        if (insert_at[r] >= 0) points.push_back(insert_at[r]);
    // Copying only moves forward through the old text, so the points must ascend. Duplicates are
    // dropped because the inner loop already writes every row that shares a point; a repeated
    // point would write them twice.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    size_t copied = 0;
    for (long point : points) {
        STU_INI_Text_Append_N(&t, text + copied, (size_t)point - copied);
        copied = (size_t)point;
        // Happens when the point is the end of a file whose last line has no newline; without this
        // the blank line meant to precede the row would only end that line.
        if (!Ends_With_Newline(&t)) STU_INI_Text_Append(&t, line_end);
        for (int r : missing) {
            if (insert_at[r] != point) continue;
            STU_INI_Text_Append(&t, line_end);
            Append_Row_Block(&t, &schema[r], true, line_end);
        }
    }
    STU_INI_Text_Append_N(&t, text + copied, old_text.size() - copied);

    // Second pass, for rows whose section the file lacks. The first missing row of each such
    // section writes the header and all its rows; the later ones are skipped.
    for (int r : missing) {
        if (insert_at[r] >= 0) continue;
        bool first_of_section = true;
        for (int q : missing)
            if (q < r && insert_at[q] < 0 && stu_stricmp(schema[q].section, schema[r].section) == 0)
                first_of_section = false;
        if (!first_of_section) continue;
        // The first append ends an unfinished last line, the second leaves a blank line before the
        // header. An empty file gets neither.
        if (t.length > 0 && !Ends_With_Newline(&t)) STU_INI_Text_Append(&t, line_end);
        if (t.length > 0) STU_INI_Text_Append(&t, line_end);
        STU_INI_Text_Append(&t, "[");
        STU_INI_Text_Append(&t, schema[r].section);
        STU_INI_Text_Append(&t, "]");
        STU_INI_Text_Append(&t, line_end);
        for (int q : missing) {
            if (insert_at[q] >= 0 || stu_stricmp(schema[q].section, schema[r].section) != 0) continue;
            STU_INI_Text_Append(&t, line_end);
            Append_Row_Block(&t, &schema[q], true, line_end);
        }
    }
    if (t.failed) {
        STU_INI_Text_Free(&t);
        return fail("out of memory", "");
    }
    // The reader refuses a file past the limit: completed past it, the file would lose every
    // setting it holds, in this run and every later one. It is then left as it is, not backed up.
    if (t.length > STU_INI_FILE_MAX) {
        if (reason && reason_size)
            snprintf(reason, reason_size,
                     "with them it would hold %zu bytes, more than the %zu a settings file may hold", t.length,
                     STU_INI_FILE_MAX);
        STU_INI_Text_Free(&t);
        return STU_INI_ADD_TOO_LARGE;
    }

    char backup[PATH_MAX];
    bool too_long = false;
    const bool named = Backup_Name(path, backup, sizeof backup, &too_long);
    // The caller's buffer must hold the whole backup path; otherwise the run stops here, before
    // anything is written, rather than report a cut name.
    if (named && backup_out && strlen(backup) >= backup_size) too_long = true;
    if (!named || too_long) {
        STU_INI_Text_Free(&t);
        return fail(too_long ? "the name of its backup would be longer than a path may be"
                             : "no name is free for its backup",
                    "");
    }
    // The backup is written first and removed only if the new text could not be put in place;
    // the new text replaces the file by a rename, so the file is never half written.
    if (!STU_Write_File_Atomic(backup, old_text.data(), old_text.size())) {
        STU_INI_Text_Free(&t);
        return fail("its backup could not be written: ", STU_File_Last_Failure());
    }
    if (!STU_Write_File_Atomic(path, t.text, t.length)) {
        // The reason is taken before remove, ahead of any other file operation.
        fail("", STU_File_Last_Failure());
        remove(backup);
        STU_INI_Text_Free(&t);
        return -1;
    }
    STU_INI_Text_Free(&t);
    // The path and the count are given out only now that both writes have succeeded; on every
    // other return they stay empty and 0.
    if (backup_out) snprintf(backup_out, backup_size, "%s", backup);
    if (count_out) *count_out = (int)missing.size();
    return 1;
}

// The first match in the file wins, and an empty value counts as found. buffer is written only on
// a match, so on 0 it keeps what the caller put there; a value longer than size - 1 bytes is cut.
int STU_GRAF_Read_Ini_Value(const char *path, const char *section, const char *key, char *buffer, int size)
{
    if (path == nullptr || section == nullptr || key == nullptr || buffer == nullptr || size <= 0) return 0;
    FILE *file = stu_fopen_ci_regular(path, "r");
    if (file == nullptr) return 0;
    if (!STU_INI_Stream_Fits(file)) {
        fclose(file);
        return 0;
    }
    char line[STU_LINE_MAX];
    bool in_section = false;
    int found = 0;
    int number = 0;
    int refused = 0;
    // Works in place, and memmove is used because source and target overlap. The test for the NUL
    // comes first because strchr also finds the terminator of its set, which would carry the loop
    // past the end.
    auto trim = [](char *s) {
        char *start = s;
        while (*start && strchr(" \t\r\n", *start)) start++;
        memmove(s, start, strlen(start) + 1);
        size_t length = strlen(s);
        while (length > 0 && strchr(" \t\r\n", s[length - 1])) s[--length] = '\0';
    };
    while (STU_Read_Line(file, line, sizeof line, &refused)) {
        number++;
        if (refused) {
            STU_LOG(SEV_DEBUG, LC_STU_GRAF, "%s: line %d %s; ignored", path, number, STU_Line_Refusal_Text(refused));
            // A heading that was refused cannot be compared with the wanted section, but the
            // previous section has ended. Leaving it prevents the keys below from being taken as
            // that section's, until a readable heading follows.
            if (STU_Line_Opens_Section(line)) in_section = false;
            continue;
        }
        trim(line);
        // "Width = 80 ; px" is cut to "Width = 80", and a commented-out setting to nothing, which
        // is then skipped. A value therefore cannot contain "#" or ";".
        line[strcspn(line, "#")] = '\0';
        line[strcspn(line, ";")] = '\0';
        trim(line);
        if (line[0] == '\0') continue;
        if (line[0] == '[') {
            char *close = strchr(line, ']');
            if (close != nullptr) {
                *close = '\0';
                in_section = stu_stricmp(line + 1, section) == 0;
            }
            continue;
        }
        if (!in_section) continue;
        char *equals = strchr(line, '=');
        if (equals == nullptr) continue;
        *equals = '\0';
        char *value = equals + 1;
        trim(line);
        trim(value);
        if (stu_stricmp(line, key) != 0) continue;
        snprintf(buffer, (size_t)size, "%s", value);
        found = 1;
        break;
    }
    fclose(file);
    return found;
}

// An empty list stands both for a file with no refused lines and for one that could not be opened
// or is too large.
std::vector<STU_INI_Refused_Line> STU_INI_Refused_Lines(const char *path)
{
    constexpr size_t KEY_SHOWN_MAX = 63;
    std::vector<STU_INI_Refused_Line> refused_lines;
    if (path == nullptr) return refused_lines;
    FILE *file = stu_fopen_ci_regular(path, "r");
    if (file == nullptr) return refused_lines;
    if (!STU_INI_Stream_Fits(file)) {
        fclose(file);
        return refused_lines;
    }
    std::vector<char> line(STU_LINE_MAX);
    int number = 0;
    int refused = 0;
    while (STU_Read_Line(file, line.data(), line.size(), &refused)) {
        // Accepted lines are counted too, so the number is the line's position in the file,
        // starting at 1.
        number++;
        if (refused == 0) continue;
        // What fitted of the line, up to a NUL byte in it: enough to see a comment or the key.
        const char *text = line.data();
        while (*text == ' ' || *text == '\t') text++;
        if (*text == ';' || *text == '#') continue;
        std::string key;
        // A refused heading is still reported, but with an empty key, even if it contains "=".
        const char *equals = *text == '[' ? nullptr : strchr(text, '=');
        if (equals != nullptr) {
            size_t length = (size_t)(equals - text);
            while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) length--;
            // A key as long as a line is no setting's: it is not shown.
            if (length <= KEY_SHOWN_MAX) key.assign(text, length);
        }
        refused_lines.push_back({number, refused, key});
    }
    fclose(file);
    return refused_lines;
}
