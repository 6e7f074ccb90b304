#pragma once

#include "sequence.h"

// Pole-pole and Wenner arrays measure with a alone; the other arrays may add
// a second and a third dipole length.
constexpr bool TakesOtherLengths(int arrayType) {
    return arrayType != atPolePole && arrayType != atWenner;
}

// The whole multiples of a a longer dipole length may be.
struct TLengthMultiples {
    int Lowest;
    int Highest;
    constexpr bool Holds(int multiple) const { return Lowest <= multiple && multiple <= Highest; }
};

// Length 1 (the second) runs from 2a to 6a, length 2 (the third) from 3a to
// 9a, so that each stays longer than the one before it.
constexpr TLengthMultiples OtherLengthMultiples(int length) {
    return length == 1 ? TLengthMultiples{2, 6} : TLengthMultiples{3, 9};
}
