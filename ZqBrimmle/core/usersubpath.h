#pragma once

#include <QString>

class ZqRoomBaseInfo;

/**
 * @brief The user's folder (documents + "/ZqClient Files/<own id>") followed
 * by @p sub ("/Temp" or "/Images"): the folder is made with its parents when
 * missing, and @p sub becomes the full path. An own id that names no
 * account leaves @p sub empty, so nothing is written beside the documents.
 */
void MakeUserSubPath(const ZqRoomBaseInfo &info, QString &sub);
