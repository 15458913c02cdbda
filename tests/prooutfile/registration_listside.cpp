#include "registration_side.h"

#include "BrimleListMsg.pro.pb.h"

REGISTRATION_EXPORT const void *ConnectPrototype()
{
    return &TN_ConnectReq_PRO_MSG::default_instance();
}

REGISTRATION_EXPORT const void *SchemaFile()
{
    return TN_ConnectReq_PRO_MSG::descriptor()->file();
}

REGISTRATION_EXPORT int BuildConnect(const char *zqid, char *out, int cap)
{
    TN_ConnectReq_PRO_MSG req;
    req.set_szauthinfo(std::string(30, '\0'));
    req.set_szcrcinfo(std::string(20, '\0'));
    req.set_zqid(zqid);
    const int size = int(req.ByteSizeLong());
    if (size > cap || !req.SerializeToArray(out, size))
        return -1;
    return size;
}

REGISTRATION_EXPORT int ReadConnectAnswer(const char *body, int size)
{
    TN_ConnectResp_PRO_MSG resp;
    return resp.ParseFromArray(body, size) ? int(resp.result()) : -1;
}
