// Which archive entry each loaded picture came from, so that a fault found where a picture is
// drawn names the entry as the loaders name a damaged one. Kept by where the picture lies; an
// entry loaded over an area forgets the pictures that lay in it.
#pragma once

#include <cstdint>

// The archive loaders note every picture they hand out.
void Picture_Origin_Note(const uint8_t *picture, const char *archive, int16_t entry);
// "NAME.LBX [entry N]" for a picture loaded from an archive, else "picture at <address>".
void Picture_Origin_Text(const uint8_t *picture, char *text, int size);
// The archive's base name and the entry of a loaded picture; 0 for any other picture.
int Picture_Origin_Of(const uint8_t *picture, const char **archive, int16_t *entry);
