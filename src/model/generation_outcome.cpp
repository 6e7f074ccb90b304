/*
 * Explains an empty quadripole table: the model's refusal first, else that no quadripole fits.
 */
#include "generation_outcome.h"

#include "generation.h"

std::string NoQuadripoleReason(const TSequence& generated) {
    if (generated.NbQuadripole > 0) return {};
    if (std::string problem = GenerationProblem(generated); !problem.empty()) return problem;
    return "no quadripole fits on the line with these parameters";
}
