#include <string>

#include "STU_Compat.h"
#include "Standin.h"

// What the folder is, in a plain-text file of its own: the start of the game reads its first line
// and then says the data compatibility check's finding in the log and on standard error only.
void Write_Standin_Marker(const std::string &folder)
{
    const std::string text =
        std::string(STANDIN_MARKER_LINE) +
        "\n\nThis folder is Tolva's stand-in installation, written by its stand-in generator\n"
        "(tools/standin). Its archives are invented, for Tolva's tests and for playing without the\n"
        "original game data: none is a file of Velmora v1.31, and the data compatibility check at\n"
        "each start flags those it knows. On this folder the start says so in the log and on standard\n"
        "error, not in a message box. A real installation holds no such file.\n";
    Standin_Write_File(folder, STANDIN_MARKER_NAME, Bytes(text.begin(), text.end()));
}
