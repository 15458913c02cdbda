#pragma once

#include "cbasewidget.h"

#include "core/cmagicfacebll.h"
#include "core/imagicfaceview.h"

#include <QMap>
#include <QPointer>
#include <QTimer>

class CModuleRouter;
class IPromptRunner;
class QScrollArea;
class QTableWidget;
class ShowFlashFaceWidget;
class ZqRoomBaseInfo;

namespace ZqBrimle {
class MainWindow;
}

/** @brief Timing of the magic faces; tests shorten it. */
struct MagicFaceTimings
{
    int playMs = 4000; ///< how long a face plays
    MagicFaceBllTimings bll;
};

/**
 * @brief The magic faces of the room (left column, below the recommendations):
 * a table of the faces found under the program's "images/magicface", five
 * to a row. A click sends the face to the room, writes it into the public
 * chat and plays it; faces other members send play the same way, one after
 * another. After any face the user waits (Brimle.ini
 * "MAGICFACE/MagicFaceStartTime", 120000 ms by default) before sending
 * another; while banned from speaking the user sends none.
 *
 * A face is known by its file name without "@X"; only names in this
 * catalogue are played, and the player's picture and clip come from it.
 */
class CMagicFaceWidget : public CBaseWidget, public IMagicFaceView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 176;
    static constexpr int kColumns = 5;
    static constexpr int kCellSide = 42;
    /** @brief The clip played when a face has none. */
    static constexpr const char *kFallbackClip = "qrc:/jsloadflash/16.swf";

    /**
     * @param mainWindow the room window (chat panel for the lines and the sender check; may be null)
     * @param routers the handles the logic registers with; empty: the process's Brimle handle
     */
    CMagicFaceWidget(const ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr,
                     ZqBrimle::MainWindow *mainWindow = nullptr,
                     const QList<CModuleRouter *> &routers = QList<CModuleRouter *>(),
                     const MagicFaceTimings &timings = MagicFaceTimings());
    ~CMagicFaceWidget() override;

    /** @brief Fills @p table with a cell per face of @p faces (file name to path) in map order. */
    void SetListWidgetContent(QTableWidget *table, const QMap<QString, QString> &faces);
    /** @brief Collects the face pictures under @p folder (file name to path) and fills the table anew. */
    void LoadFaces(const QString &folder);
    /** @brief The face pictures under @p folder: hidden ones too, links not followed. */
    static QMap<QString, QString> CollectFaces(const QString &folder);

    void ShowFaceFlash(const QString &userId, const QString &name, const QString &path, int mode) override;
    void ReplayMagicFace(const QString &userId, const QString &name, const QStringList &rest = QStringList());
    void SetMagicFaceForbidden(bool forbidden);
    bool MagicFaceForbidden() const { return !m_enabled; }
    bool IsMyRoomChatMsg(int roomId, const QString &sender) const override;
    bool HasFace(const QString &name) const override;
    bool MaySend() const { return m_maySend; }

    CMagicFaceBll *GetBll() const { return m_bll; }
    QTableWidget *Table() const { return m_table; }
    ShowFlashFaceWidget *Player() const { return m_player; }
    QTimer &StopTimer() { return m_stopTimer; }
    QTimer &WaitTimer() { return m_waitTimer; }
    /** @brief Faces shown: name without "@X" to the animated picture. */
    QMap<QString, QString> Faces() const { return m_faces; }

public slots:
    void ShowFaceFlashSlot(QString name, QString path);
    bool CheckMagicFlash() const override;
    void StopFaceFlash();
    void JustStartFaceFlash();

private:
    void SetupForm();
    QString ClipOf(const QString &name) const;

    const ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    QPointer<ZqBrimle::MainWindow> m_mainWindow;
    MagicFaceTimings m_timings;
    CMagicFaceBll *m_bll = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QTableWidget *m_table = nullptr;
    ShowFlashFaceWidget *m_player = nullptr;
    QTimer m_stopTimer;
    QTimer m_waitTimer;
    bool m_maySend = true;
    bool m_enabled = true;
    QMap<QString, QString> m_faces;
};
