#include "text_sequence_reader.h"
