#pragma once

#include "platform/desktop/soundplayer.h"

#include <QString>

/**
 * @brief Installs the player that PlaySystemSound uses (not owned; null: no
 * sound). main installs a QtSoundPlayer, tests a recording fake.
 */
void SetSystemSoundPlayer(ISoundPlayer *player);

/** @brief Program folder + "/sound/<number>.wav". */
QString SystemSoundPath(unsigned number);

/**
 * @brief The switch rule: 0 and 4 always, 1 and 5 with IsOpenChatSound,
 * 2 and 3 with IsOpenLotterySound of the logged-in user's record, anything
 * else never. Without a record only the unconditional sounds are allowed.
 */
bool IsSoundAllowed(unsigned number);

/**
 * @brief Plays the event sound @p number when its switch allows it and its
 * file exists. A sound still playing is not cut off: the new one is skipped.
 */
void PlaySystemSound(unsigned number);
