#pragma once

// The codes the instruments (and the processing package, through the
// configuration export) use for the acquisition settings of a sequence.
// They live with the files because the exports need them and the
// instrument link already builds on this layer.

#include <array>
#include <cstdint>

namespace value_codes_detail {

// One table serves both voltage requests: the Vmn requests count down to
// index 4, the Vab requests count up from index 5. Index 11 ("Vab = 800V")
// continues the Vab steps.
inline constexpr std::array<int, 12> kVoltageCodes = {5, 4, 3, 2, 1, 1, 2, 3, 4, 5, 6, 7};
inline constexpr int kLastVmnRequest = 4;

inline constexpr std::array<int, 10> kArrayCodes = {1, 2, 3, 6, 5, 5, 4, 4, 7, 7};
inline constexpr int kUnknownArrayCode = 7;

} // namespace value_codes_detail

// Injection time in ms; a time the instruments do not know (2000 included)
// takes the longest step, 0.
inline int SingleTimeCode(int32_t time) {
    switch (time) {
    case 250:
        return 3;
    case 500:
        return 2;
    case 1000:
        return 1;
    default:
        return 0;
    }
}

// The multi-channel family counts the same steps two higher.
inline int MultiTimeCode(int32_t time) {
    return SingleTimeCode(time) + 2;
}

// 0 when the request is a Vab request or no known request.
inline int VmnCode(int32_t vmnRange) {
    using namespace value_codes_detail;
    return vmnRange >= 0 && vmnRange <= kLastVmnRequest ? kVoltageCodes[vmnRange] : 0;
}

// 0 when the request is a Vmn request or no known request.
inline int VabCode(int32_t vmnRange) {
    using namespace value_codes_detail;
    const bool isVab = vmnRange > kLastVmnRequest && vmnRange < int32_t(kVoltageCodes.size());
    return isVab ? kVoltageCodes[vmnRange] : 0;
}

// An array type without a code of its own counts as imported, 7.
inline int ArrayCode(int32_t arrayType) {
    using namespace value_codes_detail;
    if (arrayType < 0 || arrayType >= int32_t(kArrayCodes.size())) return kUnknownArrayCode;
    return kArrayCodes[arrayType];
}
