#pragma once
#include "core/UiPort.h"
