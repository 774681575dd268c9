#pragma once
// Byte-string helpers shared by the whole program. Texts are single-byte; case changes touch
// only A-Z and a-z, and comparisons are bytewise on unsigned values.
#include <optional>
#include <string>
#include <string_view>

std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);

// Equal when the texts differ at most in the case of A-Z / a-z.
bool SameTextAscii(std::string_view a, std::string_view b);

// Bytewise order on unsigned values; a prefix comes first. <0, 0, >0 like strcmp.
int CompareBytes(std::string_view a, std::string_view b);

// Removes the bytes 0..32 at both ends / at the end only.
std::string TrimControl(std::string_view text);
std::string TrimControlRight(std::string_view text);

// The platform's number conversion: optional leading blanks, an optional sign, decimal digits
// or hexadecimal after "$", "x", "X", "0x" or "0X", within the 32-bit range, nothing after the
// last digit. nullopt when the text does not read as such a number.
std::optional<int> TryStrToInt(std::string_view text);

// As TryStrToInt; raises EConvertError with "'<text>' is not a valid integer value" otherwise.
int StrToInt(std::string_view text);

// Decimal text of a number.
std::string IntToStr(long long value);
