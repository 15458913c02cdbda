#pragma once

// The delegate lives in the widget kit, shared with ZqBrimle's room chat.
#include "cfoucedelegate.h"
