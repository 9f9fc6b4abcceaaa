#pragma once

// C string functions the C library of this platform lacks, on zero-terminated 8-bit texts.

// Reverses the text in place; returns it.
char* strrev(char* text);
// The digits of value in base 2 to 36 ('0'-'9', then 'A', 'B', ...), with a leading '-' for a
// negative value, zero-terminated; returns the buffer. The buffer holds at least 34 bytes (base 2);
// another base gives an empty text.
char* itoa(int value, char* buffer, int base);
// Compares after tolower: -1 at the first smaller character, 1 at the first larger, 0 when both end
// together.
int stricmp(char const* a, char const* b);
// Lower-cases the text in place; returns it.
char* strlwr(char* text);
