#pragma once

#include "cfunctionmodule.h"

#include <QString>
#include <QStringList>

class ZqRoomBaseInfo;

/**
 * @brief The logic of the room picture dialog, feature module 12: the room
 * pictures of the program folder's "images/roomIcon" (sub-folders included,
 * symbolic links never followed, so the walk always ends), the picture the
 * user clicked, and the request that gives the room a picture (79, sent
 * under module 1, whose logic handles the answer). Nothing is ever sent under
 * module 12, so it handles no message.
 */
class CChangeRoomPicBll : public CFunctionModule
{
    Q_OBJECT

public:
    /** @brief The picture folder below the program folder. */
    static QString DefaultFolder();
    /** @brief Every file below @p folder, depth first, in the order the listing gives. */
    static QStringList CollectPictures(const QString &folder);
    /**
     * @brief The number a picture file stands for: its name up to the first
     * dot, read as a decimal number; @p ok false when that is no number.
     */
    static int PictureNumber(const QString &path, bool *ok);

    /** @param folder the picture folder; empty for DefaultFolder() */
    CChangeRoomPicBll(ZqRoomBaseInfo &info, const QString &folder = QString(), QObject *parent = nullptr);
    ~CChangeRoomPicBll() override;

    QStringList Pictures() const { return m_pictures; }
    QString GetSelIconPath() const { return m_selected; }
    void SetSelIconPath(const QString &path) { m_selected = path; }
    /** @brief Request 79: this room gets picture @p number. */
    void SendChangeHeadPic(int number);
    /**
     * @brief Sends the selected picture's number; false (logged, nothing sent)
     * when no picture was clicked or its name is no number.
     */
    bool SendSelectedPicture();

protected:
    bool DispatchModuleMsg(quint32 msgId, const QByteArray &message) override;
    const char *UnknownIdLogWords() const override { return "MsgId Error, MsgId="; }

private:
    ZqRoomBaseInfo &m_info;
    QStringList m_pictures;
    QString m_selected;
};
