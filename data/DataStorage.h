// The save store utility lives in api/ so that every game folder reaches it; kept for existing includes.
#pragma once

#include "api/DataStorage.h"
