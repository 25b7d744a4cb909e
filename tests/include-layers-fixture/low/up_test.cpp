#include "low/up.h"

#include "tests/support.h"
