#include "unified_data.h"
