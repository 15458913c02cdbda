#pragma once

#include <QByteArray>
#include <QString>

/**
 * @brief What a file-server transfer reports to the library entry. Called on
 * the transfer's own thread or its connect thread.
 */
class IFileTransOwner
{
public:
    /** @brief A 630-byte STRUCT_TRANSFILES_INFO: the file server could not be reached. */
    virtual void SendMsgToFiletranslateModule(const QByteArray &record) = 0;
    /** @brief A friend's upload finished: message 287 (head + 1071-byte common notice). */
    virtual void SendOfflineFileFinishNotify(const QByteArray &message) = 0;
    /** @brief A room picture or voice clip: message 4146 or 4147 (head + 345 bytes). */
    virtual void SendImageMsgToChatRoom(const QByteArray &message) = 0;
    /** @brief The logged-in account id. */
    virtual QString OwnZqId() const = 0;

protected:
    ~IFileTransOwner() = default;
};
