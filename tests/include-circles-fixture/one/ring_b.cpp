#include "one/ring_b.h"

#include "one/ring_a.h"
