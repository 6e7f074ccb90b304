#include "imported_sequence.h"
