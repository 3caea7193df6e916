// The test programs: the screens' headers plus Google Test and Qt Test.
#pragma once
#include "telas.h"

#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
