#pragma once

#include "Platform/RezIvur/BString.h"

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace GeoReferenceManager
{

// Small text routines shared by the reference-file readers and writers. No state.
class BRefUtils
{
public:
    // Splits a writable C string in place at the delimiters; double quotes enclose parts in
    // which delimiters are ordinary characters and are not part of the tokens. tokens must
    // hold maxTokens pointers. Returns the number of tokens.
    static int ParseString(char* text, char const* delimiters, char** tokens, int maxTokens);

    // The LastUpdated value of an ERS header: asctime's text with " GMT" before the year, ending
    // in a line feed, cut to maxLength characters. out must hold maxLength + 1 bytes.
    // 1 when done, 0 when out is null, maxLength is negative or the time is out of range.
    static int erstime(tm* time, char* out, int maxLength);

    // Case-insensitive comparison of at most count characters.
    static int MyStringNICompare(char const* a, char const* b, unsigned long count);

    // A packed angle: sign, degrees, two digits of minutes, five characters of seconds
    // (for example -0843015.50). Texts shorter than 8 or longer than 27 characters give NaN.
    static double ConvertTextLatLonToDouble(RezIvur::BString text);
    static constexpr std::size_t kMinLatLonText = 8;
    static constexpr std::size_t kMaxLatLonText = 27;

    // An angle in degrees, minutes and seconds separated by colons, the sign on the degrees
    // (for example -37:10:12 or 143:35:46.5), or a plain decimal number of degrees; white space
    // and double quotes around it are passed over. False when the text is neither or a part is
    // not a finite number.
    static bool ParseColonDMS(char const* text, double& degrees);

    // The value in plain decimal notation (never an exponent) with 17 significant digits, enough
    // to read back to the same double. Zero, negative zero included, gives 0 with 16 decimals.
    static std::string PlainDecimal(double value);

    // A control-point label as the RSF and TAB readers give it back: their quoted form has no
    // escape, so a double quote becomes an apostrophe, and a line end, which would split the
    // row, a space.
    static RezIvur::BString WritableLabel(RezIvur::BString const& label);

    // The next line of a wide-character stream, each character cut to its low 8 bits; CR, LF
    // and CR LF end a line. Empty when the stream has failed or is at its end.
    static RezIvur::BString GetSafeLine(std::unique_ptr<std::basic_fstream<wchar_t>>& stream);
};

} // namespace GeoReferenceManager
