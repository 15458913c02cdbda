#pragma once

#include "cbasewidget.h"
#include "standincalls.h"

/**
 * @brief The magic faces of the room (left column, below the recommendations).
 * A placeholder until its owner fills it in: it paints its background and
 * records the operations the room window calls (Calls()).
 */
class CMagicFaceWidget : public CBaseWidget, public StandInCalls
{
    Q_OBJECT
public:
    static constexpr int kWidth = 250;
    static constexpr int kHeight = 176;

    explicit CMagicFaceWidget(QWidget *parent = nullptr);
    ~CMagicFaceWidget() override;

    void SetMagicFaceForbidden(bool forbidden);
    bool MagicFaceForbidden() const;
    /** @brief Plays the face @p name; mode 0 only plays it (a replay), sending nothing. Recorded here. */
    void ShowFaceFlash(const QString &ownId, const QString &name, const QString &third, int mode);

private:
    bool m_forbidden = false;
};
