#include "udperrorcounter.h"
