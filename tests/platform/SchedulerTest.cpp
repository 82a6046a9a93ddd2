#include <gtest/gtest.h>

#include "platform/Runtime.h"
