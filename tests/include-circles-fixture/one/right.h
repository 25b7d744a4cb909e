#include "one/base.h"
