#include "level/GameDefine.h"
