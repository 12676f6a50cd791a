// Settings-file text: composing Tolva.ini and Tolva_example.ini from the built-in schema,
// adding settings a user's file lacks (commented out, after a backup), and reading values.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct Settings_Schema {
    const char *section;
    const char *key;
    const char *default_value;
    const char *comment;  // lines separated by '\n'
    int always_commented;
};

// A growable heap text; once growing fails every later append is ignored.
struct Ini_Text {
    char *text;
    size_t length;
    size_t capacity;
    int failed;
};

void STU_INI_Text_Init(Ini_Text *t);
void STU_INI_Text_Append(Ini_Text *t, const char *s);
void STU_INI_Text_Append_N(Ini_Text *t, const char *s, size_t n);
void STU_INI_Text_Free(Ini_Text *t);

// A settings file holds a few dozen lines. One larger than this is no settings file of ours (a log
// or an archive saved under its name): it is neither read nor rewritten, and never backed up in part.
constexpr size_t STU_INI_FILE_MAX = 1u << 20;

// What stands at path: STU_INI_FILE_USABLE, a regular file that opens for reading and holds at most
// STU_INI_FILE_MAX bytes; STU_INI_FILE_ABSENT, nothing (also for a null or empty path);
// STU_INI_FILE_UNUSABLE, an entry that is there but is not read, and must not be replaced either,
// with why in reason ("Permission denied", "a folder", "a named pipe", "a link to a file that does
// not exist", its size when too large). A pipe is never waited on.
enum { STU_INI_FILE_UNUSABLE = -1, STU_INI_FILE_ABSENT = 0, STU_INI_FILE_USABLE = 1 };
int STU_INI_File_Exists(const char *path, char *reason, size_t reason_size);
// 1 when an open settings file holds at most STU_INI_FILE_MAX bytes.
int STU_INI_Stream_Fits(FILE *file);
int STU_INI_Text_Has_Key(const char *text, const char *section, const char *key);
// A new heap text (free with free()), or null.
char *STU_INI_Compose(const char *header, const Settings_Schema *schema, int rows, int comment_all,
                      const char *line_end);
// 0 when path already holds exactly text, 1 when written, -1 on failure (STU_File_Last_Failure says why).
int STU_INI_Write_If_Different(const char *path, const char *text);
// 1 when missing settings were added (count and backup path out), 0 when none was missing, -1 when
// the file could not be read, backed up or written (why, in reason): the file is then unchanged.
// STU_INI_ADD_TOO_LARGE when the file completed would hold more than STU_INI_FILE_MAX bytes: nothing
// is written, no backup made, and the reason gives the size it would have had.
constexpr int STU_INI_ADD_TOO_LARGE = -2;
int STU_INI_Add_Missing(const char *path, const Settings_Schema *schema, int rows, char *backup_out, size_t backup_size,
                        int *count_out, char *reason, size_t reason_size);
const char *STU_INI_Native_Eol(void);

// A line of a settings file that no reader applies (STU_Read_Line refuses it): its number, why
// (STU_LINE_TOO_LONG or STU_LINE_HOLDS_NUL) and the key of the setting on it, "" when it shows none.
// Comment lines are left out: nothing on them would be applied either way.
struct STU_INI_Refused_Line {
    int number;
    int why;
    std::string key;
};
// Every such line of the settings file at path, in order; none for a file that cannot be read.
std::vector<STU_INI_Refused_Line> STU_INI_Refused_Lines(const char *path);

int STU_GRAF_Read_Ini_Value(const char *path, const char *section, const char *key, char *buffer, int size);
