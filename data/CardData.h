// The card record moved to api/ so that every game folder sees it; kept for existing includes.
#pragma once

#include "api/CardData.h"
