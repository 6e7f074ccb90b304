#include "design/cell_sensitivity.h"
