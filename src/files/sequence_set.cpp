#include "sequence_set.h"
