// Feeds any bytes to the FTP client's parsers as control-connection lines and as a listing.
#include "platform/ftp/FtpListing.h"
#include "platform/ftp/FtpReply.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TFtpReplyAssembler assembler;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        (void)ParseFtpReplyLine(line);
        if (assembler.AddLine(line) != TFtpReplyAssembler::TState::NeedMore) break;
        start = end + 1;
    }
    if (assembler.State() == TFtpReplyAssembler::TState::Complete) (void)ParsePasvAddress(assembler.Reply().Text());
    (void)ParsePasvAddress(text);
    const auto names = SplitNameListing(text);
    for (const auto& name : names) (void)IsSafeLocalFileName(name);
    // The same listing in two pieces, cut where the first byte says, gives the same names.
    TNameListingParser pieces(size, names.size());
    const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    pieces.Add(text.substr(0, cut));
    pieces.Add(text.substr(cut));
    if (pieces.Finish() != TNameListingParser::TState::Ok || pieces.Names() != names) __builtin_trap();
    (void)MaskSecret(text, "secret");
    return 0;
}
