// The quick reader of plain components against libical's parser: a component it reads
// must come out as the parser makes it, as libical writes both.
#include "fuzz/FuzzTarget.h"
#include "ical/ICalQuickParse.h"

#include <string>

namespace {

std::string Written(icalcomponent* pComp)
{
    char* psz = icalcomponent_as_ical_string_r(pComp);
    std::string text = psz != nullptr ? psz : "";
    icalmemory_free_buffer(psz);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const QByteArray text(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize));
    icalcomponent* pQuick = ICalQuickParse(text);
    if (pQuick == nullptr)
        return 0;
    icalcomponent* pParsed = icalparser_parse_string(text.constData());
    FuzzCheck(pParsed != nullptr, "what the quick reader reads, the parser reads");
    FuzzCheck(Written(pQuick) == Written(pParsed), "the quick reader reads as the parser does");
    icalcomponent_free(pQuick);
    icalcomponent_free(pParsed);
    return 0;
}
