/*
 * Words a byte count in the largest unit that divides it evenly: 4194304 gives "4 MiB", 1536 gives
 * "1536 bytes".
 */
#include "platform/ftp/FtpLimits.h"

std::string SizeLimitText(std::uint64_t bytes)
{
    constexpr std::uint64_t KiB = 1024, MiB = KiB * 1024;
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}
