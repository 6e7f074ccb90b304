#include "legacy_sequence.h"
