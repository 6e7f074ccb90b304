/*
 * Builds reciprocal sequences by swapping each quadripole's current pair A, B with its potential
 * pair M, N. The result can be made in place, in a renamed copy, or appended after the normal
 * quadripoles. It also words the messages shown about reciprocals. Only the entries in use are
 * touched, counted by NbQuadripole clamped to the table size.
 */
#include "planning/reciprocal.h"

#include "common/fixed_text.h"
#include "model/remote_electrode.h"

#include <algorithm>

namespace {

// A negative or oversized NbQuadripole is clamped to 0..kMaxQuadripoles, so every loop here stays
// inside the quadripole table.
int QuadripolesInUse(const TSequence& s) {
    return std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
}

} // namespace

std::string ReciprocalName(std::string_view name) {
    const std::string_view suffix = kReciprocalSuffix;
    // The -1 keeps room for the fixed field's terminator; e.g. if kTextFieldSize is 32, room is 32
    // - 1 - 2 = 29 characters of the base before "_R".
    const std::size_t room = kTextFieldSize - 1 - suffix.size();
    return std::string(name.substr(0, room)) + std::string(suffix);
}

TQuadripole ReciprocalOf(const TQuadripole& q) {
    return {q.M, q.N, q.A, q.B, q.SpacingIndex, q.Level, q.Reserved};
}

void SwapDipoles(TSequence& s) {
    const int count = QuadripolesInUse(s);
    for (int i = 0; i < count; ++i)
        s.Quadripoles[i] = ReciprocalOf(s.Quadripoles[i]);
}

std::unique_ptr<TSequence> MakeReciprocal(const TSequence& s) {
    auto reciprocal = std::make_unique<TSequence>(s);
    SwapDipoles(*reciprocal);
    reciprocal->SetTitle(ReciprocalName(s.Title()));
    return reciprocal;
}

std::string AppendReciprocals(TSequence& s) {
    const int count = QuadripolesInUse(s);
    // Checked before any write, so a refusal leaves the record unchanged; e.g. 5 quadripoles
    // against a limit of 8 would need 10 and are refused.
    if (2 * count > kMaxQuadripoles)
        return s.Title() + " has " + std::to_string(count) + " quadripoles; with their " +
               "reciprocals it would have " + std::to_string(2 * count) + ", more than the " +
               std::to_string(kMaxQuadripoles) + " a sequence holds";
    for (int i = 0; i < count; ++i)
        s.Quadripoles[count + i] = ReciprocalOf(s.Quadripoles[i]);
    // Raised only after every copy is written at positions count to 2*count-1.
    s.NbQuadripole = 2 * count;
    return {};
}

std::string NoNameLeftFor(const std::string& name) {
    return "No name is left for " + name +
           ": the set holds it and appending \"~\" would pass 31 characters; rename the "
           "sequence that clashes";
}

std::string ReciprocalNote(const TSequence& reciprocal) {
    // Empty unless the sequence is pole-dipole and FirstRemotePotential gives a non-negative
    // result.
    if (reciprocal.ArrayType != atPoleDipole || FirstRemotePotential(reciprocal) < 0) return {};
    return reciprocal.Title() +
           " measures the potential on the remote electrode: a single-channel instrument "
           "takes it, a multi-channel one does not (its pole-dipole sequences inject through "
           "the remote electrode)";
}
