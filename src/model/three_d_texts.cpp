/*
 * Joins the array's name with the grid's text, and leaves the name alone when GridText gives
 * nothing.
 */
#include "three_d_texts.h"

#include "grid.h"
#include "texts.h"

std::string ArrayAndGridText(const TSequence& s) {
    const std::string grid = GridText(s);
    return grid.empty() ? ArrayTypeText(s) : ArrayTypeText(s) + ", " + grid;
}
