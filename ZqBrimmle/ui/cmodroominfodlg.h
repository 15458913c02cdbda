#pragma once

#include "cbasedlg.h"

#include "core/cmodroominfobll.h"

#include <QMap>
#include <QStyledItemDelegate>

class CHeadPicLabel;
class IPromptRunner;
class QComboBox;
class QLabel;
class QLineEdit;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class ZqRoomBaseInfo;

/** @brief Paints the type list's focused entry white on light blue; every other entry as usual. */
class CFouceDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CFouceDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

/**
 * @brief The room edit dialog, 634 x 488: the room's name, type, short
 * introduction and description, saved in one request, and the button to the
 * room picture chooser. The fields keep their byte limits as the user types
 * or pastes; saving waits until the room window reports the answer.
 */
class CModRoomInfoDlg : public CBaseDlg, public IModRoomInfoView
{
    Q_OBJECT
public:
    static constexpr int kWidth = 634;
    static constexpr int kHeight = 488;
    static constexpr int kNameLimit = 32;         ///< a name of this many bytes loses its last character
    static constexpr int kIntroLimit = 31;        ///< likewise the introduction
    static constexpr int kDescriptionLimit = 256; ///< likewise the description
    static constexpr int kDescriptionPaste = 640; ///< a longer description is cut at once
    static constexpr int kDescriptionCut = 255;

    CModRoomInfoDlg(ZqRoomBaseInfo &info, IPromptRunner &prompts, QWidget *parent = nullptr);
    ~CModRoomInfoDlg() override;

    /** @brief The longest prefix of @p text of at most @p maxBytes UTF-8 bytes, whole characters only. */
    static QString Utf8Prefix(const QString &text, int maxBytes);
    /** @brief The room types as the type box lists them, by value. */
    static QMap<QString, int> RoomTypes();

    /** @brief The save is answered (or the room changed elsewhere): the wait ends and the dialog closes. */
    void OnSaveFinished();
    /** @brief Shows the room's picture again. */
    void RefreshRoomHeadPic();

    // IModRoomInfoView
    void StopWaitAnnimation() override;
    void AcceptSave() override;

    CModRoomInfoBll *GetBll() const { return m_bll; }
    QLineEdit *NameEdit() const { return m_name; }
    QLineEdit *IntroEdit() const { return m_intro; }
    QComboBox *TypeBox() const { return m_type; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    QPushButton *SaveButton() const { return m_btnSave; }
    QPushButton *PictureButton() const { return m_btnAlterRoomPic; }
    QLabel *WaitLabel() const { return m_labWait; }
    CHeadPicLabel *HeadLabel() const { return m_head; }
    /** @brief How often a field's length was measured (once per change). */
    int LengthChecks() const { return m_lengthChecks; }

public slots:
    void ShowRoomHeadPicSetUI();
    void SaveAlterRoomInfo();
    void LoadWaitAnnimation();
    void JudgeInputTextLen();
    void JudgeRoomNameInputTextLen(const QString &text);
    void JudgeRoomIntroInputTextLen(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void InitUI();
    void LoadRoomInfo();
    void LimitLineEdit(QLineEdit *edit, int limit);

    ZqRoomBaseInfo &m_info;
    IPromptRunner &m_prompts;
    CModRoomInfoBll *m_bll = nullptr;
    CHeadPicLabel *m_head = nullptr;
    QLabel *m_labWait = nullptr;
    QMovie *m_movie = nullptr;
    QMap<QString, int> m_types;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_intro = nullptr;
    QComboBox *m_type = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPushButton *m_btnExit = nullptr;
    QPushButton *m_btnReturn = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnAlterRoomPic = nullptr;
    int m_lengthChecks = 0;
};
