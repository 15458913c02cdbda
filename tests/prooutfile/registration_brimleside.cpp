#include "registration_side.h"

#include "BrimleServerMsg.pro.pb.h"

REGISTRATION_EXPORT const void *ConnectPrototype()
{
    return &BMQ_ConnectReq_PRO_MSG::default_instance();
}

REGISTRATION_EXPORT const void *SchemaFile()
{
    return BMQ_ConnectReq_PRO_MSG::descriptor()->file();
}

REGISTRATION_EXPORT int BuildConnect(const char *zqid, char *out, int cap)
{
    BMQ_ConnectReq_PRO_MSG req;
    req.set_roomid(10001);
    req.set_zqid(zqid);
    req.set_status(en_STATUS_ONLINE_PRO);
    const int size = int(req.ByteSizeLong());
    if (size > cap || !req.SerializeToArray(out, size))
        return -1;
    return size;
}

REGISTRATION_EXPORT int ReadConnectAnswer(const char *body, int size)
{
    BMQ_ConnectResp_PRO_MSG resp;
    return resp.ParseFromArray(body, size) ? int(resp.result()) : -1;
}
