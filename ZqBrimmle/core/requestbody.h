#pragma once

#include "roommsgbinding.h"

#include <QByteArray>
#include <QDebug>

#include <google/protobuf/message.h>

#include <memory>

/** @brief Request bodies made from the room message table, and their bytes. */
namespace RequestBody {

/**
 * @brief A fresh body of request @p id as the table binds it; null (and a log
 * line) when the table binds no body of type @p T to the id.
 */
template <typename T> std::unique_ptr<T> New(quint32 id)
{
    std::unique_ptr<google::protobuf::Message> body = RoomMsg::NewBody(id);
    if (!body || body->GetDescriptor() != T::descriptor()) {
        qWarning().noquote() << "CBuildMsgToSever: request" << id << "has no body of type"
                             << QString::fromStdString(T::descriptor()->name()) << ", not sent";
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T *>(body.release()));
}

/** @brief The serialised body: exactly its size, zero-filled before writing. */
inline QByteArray Bytes(const google::protobuf::Message &body)
{
    QByteArray bytes(int(body.ByteSizeLong()), '\0');
    body.SerializePartialToArray(bytes.data(), bytes.size());
    return bytes;
}

} // namespace RequestBody
