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

// The dipole length that is `multiple` times a, as every place that makes a
// length computes it (the dialog's length lists, the command line's
// --spacing): the multiple times a as a person reads it (its shortest
// decimal), worked out in decimal and rounded to float once. So 3 x 0.9 is
// the float nearest 2.7, the length a user typing 2.7 gets, and not the
// float product 2.6999998; the same values give the same quadripoles
// wherever they are entered.
float DipoleLength(int multiple, float a);

// How many a a stored length is: the quotient rounded to the nearest whole
// number, since lengths are made as whole multiples and the float quotient
// of one (1.5 / 0.3 gives 4.9999998) may fall either side of it. 0 when the
// quotient is no finite number of an int's size.
int LengthMultiple(float length, float a);
