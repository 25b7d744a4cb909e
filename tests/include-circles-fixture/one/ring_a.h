#include "one/ring_b.h"
