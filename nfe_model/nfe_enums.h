#pragma once
// The layout enumerations of the NF-e model come from the fiscal toolkit; the model and its
// writer and reader name them unqualified, as the layout does.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"

using namespace vorq;
