#pragma once
// The stand-in lives with its program, in sefaz_local/.
#include "sefaz_local/test_certs.h"
