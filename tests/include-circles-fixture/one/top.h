#include "one/left.h"
#include "one/right.h"
