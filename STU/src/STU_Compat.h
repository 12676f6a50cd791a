// The game-data compatibility check: the installation's archives hashed and compared with
// the built-in manifest of the v1.31 files. A mismatch only warns.
#pragma once

#include <climits>
#include <cstdint>

struct Manifest_Row {
    const char *name;
    const char *sha256;  // 64 hex characters, or null when the digest is not known: the row is skipped
    const char *version;
};

constexpr int COMPAT_MAX_FILES = 256;

struct Compat_File {
    char name[64];
    char digest[65];
    int32_t hashed;
    int32_t matched_row;
    int32_t matched_v131;
};

struct Compat_Result {
    int32_t manifest_present;
    int32_t checked;
    int32_t ok;
    int32_t problems;
    char flagged[512];
    // Of the problems, those read from a folder marked as Tolva's stand-in installation, and the
    // first such folder.
    int32_t standin;
    char standin_folder[PATH_MAX];
};

// The stand-in generator (tools/standin) marks the installation it writes with this file: a regular
// file of this name (no link) whose first line is STANDIN_MARKER_LINE. Its archives are invented,
// never the v1.31 files, so the check's finding there is no news to the player.
constexpr const char *STANDIN_MARKER_NAME = "TOLVA_STANDIN.TXT";
constexpr const char *STANDIN_MARKER_LINE = "Tolva stand-in installation";
// 1 when folder holds that marker.
int STU_GRAF_Folder_Is_Standin(const char *folder);

extern const Manifest_Row g_lbx_manifest[];

int STU_GRAF_Check_Data_Compat(Compat_Result *result);
int STU_GRAF_Check_Compat_Against(const Manifest_Row *manifest, Compat_Result *result);
