#include "high/b.h"
#include "low/up.h"
