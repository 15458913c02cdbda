#pragma once

#include <QString>

/**
 * @brief What the magic-face logic needs of its panel: whether a face plays,
 * whether a sender's notice belongs here, the catalogue of faces, and the
 * player.
 */
class IMagicFaceView
{
public:
    virtual ~IMagicFaceView() = default;
    /** @brief True when no face plays. */
    virtual bool CheckMagicFlash() const = 0;
    /** @brief False for another room, the own echo or a shielded sender. */
    virtual bool IsMyRoomChatMsg(int roomId, const QString &sender) const = 0;
    /** @brief True when @p name (a face's file name without "@X") is in the local catalogue. */
    virtual bool HasFace(const QString &name) const = 0;
    /** @brief Plays @p name: mode 1 own (sends), 2 received, 0 replay. */
    virtual void ShowFaceFlash(const QString &userId, const QString &name, const QString &path, int mode) = 0;
};
