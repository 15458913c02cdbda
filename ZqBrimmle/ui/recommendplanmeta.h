#pragma once

#include "BrimleListMsg.pro.pb.h"

#include <QMetaType>

// The application record travels in the tiles' and dialogs' signals.
Q_DECLARE_METATYPE(BMQ_RecommendPlanInfo_PRO)
