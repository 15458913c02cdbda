#pragma once

#include "cfunctionmodule.h"

#include <QTimer>

class IMagicFaceView;
class ZqRoomBaseInfo;

/** @brief Timing of the magic-face logic; tests shorten it. */
struct MagicFaceBllTimings
{
    int recvTickMs = 100; ///< how often a waiting face is looked at
    FunctionModuleTimings module;
};

/**
 * @brief The logic of the magic faces, feature module 19: sends a face
 * (request 80), resends it once when the server refuses it (answer 4176),
 * and plays the faces other members send (notice 65616).
 *
 * Answers and notices wait in their order while a face plays, so received
 * faces play one after another. A notice is played only when its sender
 * belongs to this room and is neither the own user nor shielded, and only
 * when its face is in the local catalogue: a peer's name never reaches a
 * path. A face the server refuses twice in a row is not sent a third time.
 *
 * Holds no widgets: the panel is an IMagicFaceView.
 */
class CMagicFaceBll : public CFunctionModule
{
    Q_OBJECT

public:
    static constexpr quint32 kMagicFaceAnswer = 4176;
    static constexpr quint32 kMagicFaceNotice = 65616;
    /** @brief Most answers and notices waiting for the player; more are dropped with a log line. */
    static constexpr int kMaxWaiting = 200;

    CMagicFaceBll(const ZqRoomBaseInfo &info, IMagicFaceView *view, const QList<CModuleRouter *> &routers,
                  const MagicFaceBllTimings &timings = MagicFaceBllTimings(), QObject *parent = nullptr);
    ~CMagicFaceBll() override;

    /** @brief Sends request 80 for @p name and remembers it for one resend. */
    void SendMagicFaceMsg(const QString &name);
    /** @brief Answer 4176: a refusal resends the last face once. */
    void HandleMagicFaceRespMsg(const QByteArray &message);
    /** @brief Notice 65616: a member's face, played when it is legal and known. */
    void HandleMagicFaceNotifyMsg(const QByteArray &message);

    int WaitingCount() const { return m_waiting.size(); }
    QString LastFace() const { return m_lastFace; }

public slots:
    /** @brief Handles the first waiting message unless a face plays. */
    void HandleRecFlashMsg();

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;

private:
    void Send(const QString &name);

    const ZqRoomBaseInfo &m_info;
    IMagicFaceView *m_view;
    QTimer m_recvTimer;
    QList<QByteArray> m_waiting;
    int m_dropped = 0;
    QString m_lastFace;
    bool m_resent = false;
};
