// The file-name matcher of the folder walks. The input is a pattern, a NUL, then a name. For
// short wildcard patterns the answer is checked against the regular expression they stand for.
#include <regex>

#include "FuzzSupport.h"
#include "res/files/NamePattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Engine();
    const std::string_view in = fuzz::Text(data, size);
    const std::size_t nul = in.find('\0');
    const std::string_view pattern = in.substr(0, nul);
    const std::string_view name = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
    try {
        PModule::NamePattern p(pattern);
        const bool got = p.Matches(name);
        if (p.IsWildcard() && pattern.size() <= 12 && name.size() <= 16) {
            const bool want = std::regex_search(std::string(name), std::regex(p.Expression()));
            if (got != want) __builtin_trap();
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::regex_error&) {
    }
    return 0;
}
