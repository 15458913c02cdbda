// Checks the generated descriptors of the four room-server schema files
// against the schema as the servers define it: files and imports, every
// enumeration with its names, order and values, every record and message with
// each field's number, label, type, name and default. A typo, a renumbered or
// re-typed field, a missing or extra declaration all fail here.

#include "BrimleListMsg.pro.pb.h"
#include "BrimleServerMsg.pro.pb.h"
#include "enum.pro.pb.h"
#include "publicmsg.pro.pb.h"

#include <QStringList>
#include <QtTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::FileOptions;

namespace {

// One expected declaration, used for both enumerations and messages; only the format of body
// differs between the two tables. Long bodies are split into adjacent string literals that the
// compiler joins without adding anything, so the space between two words must be written inside
// one of the literals.
struct SchemaRow
{
    // The name under which the file is registered in the descriptor pool, with its .pro ending and
    // no directory. files() uses it to pick the rows that belong to a file, and the per-row tests
    // check that the declaration really lives there.
    const char *file;
    // Serves both as the test row's tag and as the key for the pool lookup, so it has to be the
    // full name of the type. With no package declared, the full name and the bare name are the
    // same.
    const char *name;
    // The order inside the text counts, since it is compared as a list with the order of
    // declaration. Field numbers are spelled out, so a gap is visible:
    // BMQ_GetBrimleUserListResp_PRO_MSG goes from 3 to 5. In an enumeration body the entries are
    // separated by spaces, so an entry itself must contain none; in a message body a semicolon
    // separates the fields.
    const char *body;
};

// Enumerations: file, name, "NAME=value ..." in declaration order.
const SchemaRow kEnums[] = {
    {"enum.pro", "e_MsgOper_PRO", "E_ADD_PRO=0 E_DEL_PRO=1 E_MOD_PRO=2"},
    {"enum.pro", "e_RoomRoles_PRO", "E_HOST_PRO=0 E_MANGER_PRO=1 E_NORMAL_PRO=2"},
    {"enum.pro", "e_NetType_PRO", "E_NETTCP_PRO=0 E_NETUDP_PRO=1"},
    {"enum.pro", "e_TicketType_PRO",
     "E_HIGHOPEN_PRO=100 E_LOWOPEN_PRO=101 E_SPORT_PRO=102 E_WELFARE_PRO=103"},
    {"enum.pro", "eBUSSINESSID_PRO",
     "ENUM_UNKNOW_PRO=0 ENUM_IMCHAT_PRO=1 ENUM_TICKET_PRO=2 "
     "ENUM_PAYLOAD_PRO=3 ENUM_GAME_PRO=4 ENUM_CHATROOM_PRO=5 EMUM_AUTH_PRO=6 "
     "EMUM_ADV_PRO=7 EMUM_FILETRANS_PRO=8 EMUM_P2P_PRO=9"},
    {"enum.pro", "en_sysStatus_PRO",
     "SYSTEM_STATUS_IDLE_PRO=0 SYSTEM_STATUS_NORMAL_PRO=1 "
     "SYSTEM_STATUS_BUSY_PRO=2 SYSTEM_STATUS_DIE_PRO=3"},
    {"enum.pro", "en_sysType_PRO",
     "SYSTEM_TYPE_CGI_PRO=0 SYSTEM_TYPE_SCH_PRO=1 SYSTEM_TYPE_CMD_PRO=2 "
     "SYSTEM_TYPE_CHATROOM_PRO=3 SYSTEM_TYPE_TICK_PRO=4 "
     "SYSTEM_TYPE_GAME_PRO=5 SYSTEM_TYPE_PAYLOAD_PRO=6 "
     "SYSTEM_TYPE_ADVERTISE_PRO=7 SYSTEM_TYPE_FILETRANS_PRO=8 "
     "SYSTEM_TYPE_P2PSEVER_PRO=9 SYSTEM_TYPE_AUTHSERVER_PRO=10 "
     "SYSTEM_TYPE_TARNELSERVER_PRO=11 "
     "SYSTEM_TYPE_BRIMLECHATROOMSERVER_PRO=12"},
    {"enum.pro", "eCLIENTTYPE_PRO",
     "en_CLIENT_PC_PRO=0 en_CLIENT_WEB_PRO=1 en_CLIENT_IPHONE_PRO=2 "
     "en_CLIENT_PAD_PRO=3"},
    {"enum.pro", "eACCOUNTTYPE_PRO", "en_ACCOUNT_ZQ_PRO=0 en_ACCOUNT_EMAIL_PRO=1 en_ACCOUNT_PHONE_PRO=2"},
    {"enum.pro", "eONLINESTATUS_PRO",
     "en_STATUS_ONLINE_PRO=0 en_STATUS_HIDE_PRO=1 en_STATUS_OFFLINE_PRO=2 "
     "en_STATUS_BUSY_PRO=3"},
    {"enum.pro", "ePLOICIE_PRO",
     "en_PLOICIE_NO_PRO=0 en_PLOICIE_ANSWER_PRO=1 en_PLOICIE_CHECK_PRO=2 "
     "en_PLOICIE_OTHER_PRO=3"},
    {"enum.pro", "e_ROOMTYPE_PRO",
     "EN_TYPE_TICKET_PRO=0 EN_TYPE_FRIENDS_PRO=1 EN_TYPE_GAME_PRO=2 "
     "EN_TYPE_LICKLOVE_PRO=3"},
    {"enum.pro", "eUSERSEX_PRO", "EN_USER_MEN_PRO=0 EN_USER_WOMEN_PRO=1 EN_USER_MID_PRO=2"},
    {"enum.pro", "e_ROOMRECVTYPE_PRO",
     "EN_RECV_NURMAL_PRO=0 EN_RECV_ONLYCOUNT_PRO=1 "
     "EN_RECV_ONLYOPENROOM_PRO=2 EN_RECV_REJUEST_PRO=3"},
    {"enum.pro", "e_RoomQueyrCond_PRO",
     "EN_COND_BYZQID_PRO=0 EN_COND_BYIP_PRO=1 EN_COND_BYKEY_PRO=2 "
     "EN_COND_BYROOMID_PRO=3"},
    {"enum.pro", "e_RoomCardModCond_PRO",
     "EN_NICKMOD_NO_PRO=0 EN_NICKMOD_ONLYHOST_PRO=1 "
     "EN_NIKCMOD_MANGALLOW_PRO=2"},
    {"enum.pro", "e_UrlType_PRO",
     "EN_URL_REGISTER_PRO=0 EN_URL_FORGETPWD_PRO=1 EN_URL_MODMOVIBILE_PRO=2 "
     "EN_URL_MODEMAIL_PRO=3 EN_URL_MODUSERINFO_PRO=4 EN_URL_MODPWD_PRO=5 "
     "EN_URL_TREND_PRO=6 EN_URL_HISTORYNUM_PRO=7 EN_URL_WINNUMBVIDE_PRO=8"},
    {"enum.pro", "e_CountType_PRO", "EN_COUNT_REGIST_PRO=0 EN_COUNT_LOGIN_PRO=1 EN_COUNT_CREATEROOM_PRO=2"},
    {"enum.pro", "eOPERRESULT_PRO",
     "E_OPER_SUCCESS_PRO=0 E_OPER_AUTHFAILER_PRO=1 E_OPER_NOAUTHINFO_PRO=2 "
     "E_OPER_USERORPASSWD_PRO=3 E_OPER_USERNOTEXIST_PRO=4 "
     "E_OPER_REJEST_ADDREQ_PRO=5 E_OPER_ERRORPARAM_PRO=6 "
     "E_OPER_LINKERROR_PRO=7 E_OPER_CGINOMEMORY_PRO=8 "
     "E_OPER_DATABASEERROR_PRO=9 E_OPER_PLOICIENOEXIST_PRO=10 "
     "E_OPER_EMPTY_PLOICIEINFO_PRO=11 E_OPER_PLOICIENOERROR_PRO=12 "
     "E_OPER_NOOFFLINMSG_PRO=13 E_OPER_SERVICEBUSY_PRO=14 "
     "E_OPER_ROOMNOTHERUSER_PRO=15 E_OPER_ROOMNOEXIST_PRO=16 "
     "E_OPER_MODROOMALIASFAIL_PRO=17 E_OPER_ROOMNOTMANAGER_PRO=18 "
     "E_OPER_SETMANAGERONLYHOST_PRO=19 E_OPER_ROOMHAVEMAXMANAGER_PRO=20 "
     "E_OPER_ALREADYLOGIN_PRO=21 E_OPER_SYS_CATCH_ERROR_PRO=22 "
     "E_OPER_ERROR_DBADMIN_PRO=23 E_OPER_GETRESULT_ISNULL_PRO=24 "
     "E_OPER_OVERROOMCOUNT_PRO=25 E_OPER_NOTLOGIN_PRO=26 "
     "E_OPER_OPERTERMINATED_PRO=27 E_OPER_CLIENTVERERROR_PRO=28 "
     "E_OPER_HOSTREJECTLEAVE_PRO=29 E_OPER_ONLYHOSTOPER_PRO=30 "
     "E_OPER_DB_ALLOC_FAILURE_PRO=256 E_OPER_DB_DBCONN_ERROR_PRO=257 "
     "E_OPER_DB_SQLCONTENT_ERROR_PRO=258 E_OPER_DB_EXECSQL_ERROR_PRO=259 "
     "E_OPER_DB_SPROC_ERROR_PRO=260 E_OPER_DB_EXECPORC_ERROR_PRO=261 "
     "E_OPER_DB_INVALID_PARAM_PRO=262 E_OPER_DB_FETCHRESULT_ERROR_PRO=263 "
     "E_OPER_DB_USERORPASSWD_PRO=264 E_OPER_DB_USERNO_ERROR_PRO=265 "
     "E_OPER_DB_ADMIN_NOTEXIST_PRO=266 E_OPER_DB_NOADMIN_PRO=267 "
     "E_OPER_DB_POLICIE_FAILURE_PRO=268 E_OPER_DB_EMAIL_NOTEXIST_PRO=269 "
     "E_OPER_DB_KEYWORD_EXIST_PRO=270 E_OPER_DB_LOAD_MODETYPE_PRO=271 "
     "E_OPER_DB_NOT_FRIENDS_PRO=272 E_OPER_DB_NOT_USERGROUP_PRO=273 "
     "E_OPER_DB_MAX_ROOMMBMS_PRO=274 E_OPER_DB_ACTIVE_TYPE_PRO=275 "
     "E_OPER_DB_ACCOUNT_ACTIVE_PRO=276 E_OPER_DB_MOBILE_EXIST_PRO=277 "
     "E_OPER_DB_EMAIL_EXIST_PRO=278 E_OPER_DB_REGISTER_TYPE_PRO=279 "
     "E_OPER_DB_EXIST_FRIENDS_PRO=280 E_OPER_DB_ZQID_ISUSED_PRO=281 "
     "E_OPER_DB_GETWAY_ISUSED_PRO=282 E_OPER_DB_USER_HADROOMS_PRO=283 "
     "E_OPER_DB_USERINFO_REJECT_PRO=284"},
    {"enum.pro", "e_IdentityCheckType_PRO",
     "EN_IDENTITY_ENBALE_PRO=0 EN_IDENTITY_CHECK_PRO=1 "
     "EN_IDENTITY_DISABLE_PRO=2"},
    {"enum.pro", "e_VisitType_PRO",
     "EN_VISIT_CANNOTTENTER_PRO=0 EN_VISIT_CANENTER_PRO=1 "
     "EN_VISIT_CANSPEAK_PRO=2"},
    {"enum.pro", "e_ChatMsgType_PRO", "EN_CHATMSG_TEXT_PRO=0 EN_CHATMSG_MAGIC_PRO=1 EN_CHATMSG_NOTIFY_PRO=2"},
    {"enum.pro", "e_RecommendType_PRO",
     "EN_RECOMMEND_PLAN_PRO=0 EN_RECOMMEND_DATA_PRO=1 "
     "EN_RECOMMEND_TOOL_PRO=2"},
    {"enum.pro", "e_BOOLType_PRO", "EN_BOOL_TRUE_PRO=0 EN_BOOL_FALSE_PRO=1"},
    {"enum.pro", "e_VIPMsgType_PRO", "EN_VIPMSG_TIPS_PRO=0 EN_VIPMSG_PRIVATE_PRO=1"},
    {"enum.pro", "e_BrimleRolesType_PRO",
     "En_BrimleHost_PRO=0 En_BrimleManger_PRO=1 En_BrimleNormal_PRO=2 "
     "En_BrimlePlaner_PRO=3 En_BrimleExtener_PRO=4 En_BrimleVisitor_PRO=5 "
     "En_BrimleError_PRO=6"},
    {"enum.pro", "e_RoomLevelType_PRO",
     "En_Level_Normal_PRO=0 En_Level_Bronze_PRO=1 En_Level_Silver_PRO=2 "
     "En_Level_Gold_PRO=3 En_Level_WhiteGold_PRO=4 En_Level_diamond_PRO=5"},
    {"BrimleListMsg.pro", "e_TicketRoom_PRO", "E_TICKET_ROOM_HOT_PRO=0 E_TICKET_ROOM_NEW_PRO=1"},
};

// Records and messages: file, name, "number label type name[=default]; ..."
// in declaration order.
const SchemaRow kMessages[] = {
    {"publicmsg.pro", "TN_BrimleInfo_PRO",
     "1 optional uint32 id; 2 optional string name; 3 optional uint32 "
     "picture_id; 4 optional string picture_md5; 5 optional uint32 ip; 6 "
     "optional uint32 port; 7 optional uint32 ticket_id; 8 optional uint32 "
     "number; 9 optional uint32 maxnumber; 10 optional string pubnote"},
    {"publicmsg.pro", "BMQ_UserBrimleInfo_PRO",
     "1 optional uint32 roomid; 2 optional string name; 3 optional uint32 "
     "picture_id; 4 optional string picture_md5; 5 optional e_ROOMTYPE_PRO "
     "roomtype; 6 optional uint32 roomlevel; 7 optional string abstract; 8 "
     "optional string pubnote; 9 optional uint32 maxuser; 10 optional string "
     "createtime"},
    {"publicmsg.pro", "BMQ_BrimleManagerInfo_PRO",
     "1 optional string zqid; 2 optional uint32 picture_id; 3 optional "
     "string picture_md5; 4 optional e_BrimleRolesType_PRO role; 5 optional "
     "eONLINESTATUS_PRO onlinestatus; 6 optional string card; 7 optional "
     "string nick"},
    {"publicmsg.pro", "BMQ_BrimleUserInfo_PRO",
     "1 optional string zqid; 2 optional string nick; 3 optional string "
     "card; 4 optional string alias; 5 optional string liveness; 6 optional "
     "uint32 role; 7 optional uint32 picture_id; 8 optional string "
     "picture_md5; 9 optional uint32 checktype; 10 optional uint32 subcheck; "
     "11 optional eUSERSEX_PRO sex; 12 optional eCLIENTTYPE_PRO clienttype; "
     "13 optional eONLINESTATUS_PRO onlinestatus; 14 optional "
     "e_RoomCardModCond_PRO modcard; 15 optional string time"},
    {"publicmsg.pro", "BMQ_BrimleUserZQIdInfo_PRO",
     "1 optional string zqid; 2 optional uint32 time; 3 optional "
     "e_RoomCardModCond_PRO flag; 4 optional eONLINESTATUS_PRO status"},
    {"publicmsg.pro", "BMQ_BrimleOfflienMsg_PRO",
     "1 optional string zqid; 2 optional uint32 msgtype; 3 optional uint32 "
     "roomid; 4 optional uint32 time; 5 optional string info"},
    {"publicmsg.pro", "BMQ_BrimleRoleTypeLimits_PRO",
     "1 optional uint32 id; 2 optional string rolename; 3 optional uint32 "
     "limits"},
    {"publicmsg.pro", "BMQ_RecommendPlanInfo_PRO",
     "1 optional uint32 planid; 2 optional string planname; 3 optional "
     "uint32 picture_id; 4 optional string picture_md5; 5 optional string "
     "planurl; 6 optional e_RecommendType_PRO type; 7 optional e_MsgOper_PRO "
     "optype"},
    {"publicmsg.pro", "BMQ_OnlineStatus_PRO", "1 optional eONLINESTATUS_PRO status; 2 optional string zqid"},
    {"publicmsg.pro", "TN_UpGradeInfo",
     "1 optional e_RoomLevelType_PRO eRoomLevel; 2 optional string "
     "szLevelName; 3 optional uint32 iGradeMoney; 4 optional uint32 "
     "iLevelMember; 5 optional uint32 iTipsNum; 6 optional uint32 iPrivSms"},
    {"BrimleListMsg.pro", "TN_ConnectReq_PRO_MSG",
     "1 optional string szAuthInfo; 2 optional string szCrcInfo; 3 optional "
     "string zqid"},
    {"BrimleListMsg.pro", "TN_ConnectResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "string zqid"},
    {"BrimleListMsg.pro", "TN_CommonReq_PRO_MSG", "1 required uint32 roomid; 2 required string zqid"},
    {"BrimleListMsg.pro", "TN_CommonResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 required "
     "uint32 roomid; 3 required string zqid"},
    {"BrimleListMsg.pro", "TN_SetRoomRecommendListReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 repeated "
     "BMQ_RecommendPlanInfo_PRO info"},
    {"BrimleListMsg.pro", "TN_SetRoomRecommendListResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetRoomRecommendListResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 total; 5 "
     "optional uint32 sent; 6 repeated BMQ_RecommendPlanInfo_PRO info"},
    {"BrimleListMsg.pro", "TN_SetBrimleFlashInfoReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional uint32 "
     "lotteryid; 4 optional uint32 flashid"},
    {"BrimleListMsg.pro", "TN_GetBrimleFlashInfoResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 lotteryid; 5 "
     "optional uint32 flashid"},
    {"BrimleListMsg.pro", "TN_RecommendPlanInfo_PRO",
     "1 optional uint32 id; 2 optional string name; 3 optional string "
     "planname; 4 optional uint32 max_win; 5 optional uint32 "
     "win_probability; 6 optional uint32 win_trend; 7 optional uint32 "
     "plan_num; 8 optional uint32 planid; 9 optional uint32 roomid"},
    {"BrimleListMsg.pro", "TN_GetProxyRoomReq_PRO_MSG", "1 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetRecommendPlanReq_PRO_MSG", "1 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetNewBrimleReq_PRO_MSG", "1 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetTicketTypeReq_PRO_MSG", "1 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetProxyRoomResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 repeated "
     "TN_BrimleInfo_PRO info; 3 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetNewBrimleResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 repeated "
     "TN_BrimleInfo_PRO info; 3 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetBrimleResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 repeated "
     "TN_BrimleInfo_PRO info; 3 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetRecommendPlanResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 repeated "
     "TN_RecommendPlanInfo_PRO info; 3 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetTicketTypeResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 repeated "
     "uint32 id; 3 optional string zqid"},
    {"BrimleListMsg.pro", "TN_GetBrimleReq_PRO_MSG",
     "1 optional uint32 id; 2 optional e_TicketRoom_PRO type; 3 optional "
     "string zqid"},
    {"BrimleListMsg.pro", "TN_GetRoomRecommendListReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional uint32 "
     "planid"},
    {"BrimleListMsg.pro", "TN_SetRoomRecommendReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 repeated "
     "BMQ_RecommendPlanInfo_PRO info"},
    {"BrimleListMsg.pro", "TN_GetRoomUpGradeInfoResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 repeated TN_UpGradeInfo info"},
    {"BrimleServerMsg.pro", "BMQ_ConnectReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional string "
     "szAuthInfo; 4 optional string szCrcInfo; 5 optional eONLINESTATUS_PRO "
     "status"},
    {"BrimleServerMsg.pro", "BMQ_ConnectResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 time; 5 "
     "optional uint32 version"},
    {"BrimleServerMsg.pro", "BMQ_CommonReq_PRO_MSG", "1 required uint32 roomid; 2 required string zqid"},
    {"BrimleServerMsg.pro", "BMQ_CommonResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 required "
     "uint32 roomid; 3 required string zqid"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleBaseInfoResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "string zqid; 3 optional BMQ_UserBrimleInfo_PRO info"},
    {"BrimleServerMsg.pro", "BMQ_SetBrimleBaseInfoReq_PRO_MSG",
     "1 optional string zqid; 2 optional BMQ_UserBrimleInfo_PRO info"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleSetingResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional "
     "e_IdentityCheckType_PRO identity; 5 optional e_VisitType_PRO visit; 6 "
     "optional e_BOOLType_PRO enableupdate"},
    {"BrimleServerMsg.pro", "BMQ_SetBrimleSetingReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional "
     "e_IdentityCheckType_PRO identity; 4 optional e_VisitType_PRO visit; 5 "
     "optional e_BOOLType_PRO enableupdate"},
    {"BrimleServerMsg.pro", "BMQ_UpLoadCompleteNotify_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional string "
     "md5; 4 optional string name"},
    {"BrimleServerMsg.pro", "BMQ_SetNewPlanReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional "
     "BMQ_RecommendPlanInfo_PRO plan"},
    {"BrimleServerMsg.pro", "BMQ_SetBrimleFlashOKReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional uint32 "
     "lotteryid; 4 optional uint32 flashid"},
    {"BrimleServerMsg.pro", "BMQ_SetBrimleHeadPicReq_PRO_MSG",
     "1 optional string zqid; 2 optional uint32 id; 3 optional uint32 "
     "picture_id; 4 optional string picture_md5"},
    {"BrimleServerMsg.pro", "BMQ_BrimleUserPlus_PRO",
     "1 optional BMQ_BrimleUserInfo_PRO info; 2 optional uint32 time"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserListReq_PRO_MSG",
     "1 optional uint32 id; 2 optional string zqid"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserListResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 5 optional uint32 total; 6 "
     "optional uint32 sent; 7 repeated BMQ_BrimleUserPlus_PRO userlist"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserZQIDListReq_PRO_MSG",
     "1 optional uint32 id; 2 optional string zqid"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserZQIDListResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 total; 5 "
     "optional uint32 sent; 6 repeated BMQ_BrimleUserZQIdInfo_PRO userlist"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserInfoReq_PRO_MSG",
     "1 optional uint32 id; 2 optional string srczqid; 3 repeated string "
     "dstzqid"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserInfoResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 version; 5 "
     "optional uint32 total; 6 optional uint32 sent; 7 repeated "
     "BMQ_BrimleUserInfo_PRO userlist"},
    {"BrimleServerMsg.pro", "BMQ_ModAliasReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string srczqid; 3 optional string "
     "dstzqid; 4 optional string alias"},
    {"BrimleServerMsg.pro", "BMQ_ModAliasResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string srczqid; 4 optional string dstzqid; 5 "
     "optional string alias; 6 optional uint32 roomversion"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleUserOnLineListResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 total; 5 "
     "optional uint32 sent; 6 repeated BMQ_OnlineStatus_PRO user"},
    {"BrimleServerMsg.pro", "BMQ_ChangeUserStatusReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional "
     "eONLINESTATUS_PRO stauts"},
    {"BrimleServerMsg.pro", "BMQ_ApplyBrimlereq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional string "
     "nickname; 4 optional string info"},
    {"BrimleServerMsg.pro", "BMQ_JoinBrimleNotify_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional uint32 "
     "version; 4 optional e_RoomCardModCond_PRO CardModCond"},
    {"BrimleServerMsg.pro", "BMQ_GetOfflineMsgReq_PRO_MSG",
     "1 required uint32 roomid; 2 required string zqid; 3 required string "
     "msgtime_begin; 4 required uint32 msgver_begin; 5 required string "
     "msgtime_end; 6 required uint32 msgver_end"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleLastPubNoteReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional uint32 "
     "count"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleLastPubNoteResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 total; 5 "
     "optional uint32 sent; 6 repeated string pubnote"},
    {"BrimleServerMsg.pro", "BMQ_SetBrimlePubNoteReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional string "
     "pubnote"},
    {"BrimleServerMsg.pro", "BMQ_ChatMsgReq_PRO_MSG",
     "1 required uint32 roomid; 2 required string zqid; 3 optional "
     "e_ChatMsgType_PRO msgtype; 4 optional uint32 msgpostion; 5 optional "
     "string msg; 6 optional string sendtime; 7 optional uint32 msgver"},
    {"BrimleServerMsg.pro", "BMQ_SetTipsReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional string "
     "tipsinfo"},
    {"BrimleServerMsg.pro", "BMQ_GetVipMsgRecordNumReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional "
     "e_VIPMsgType_PRO vipmsgtype"},
    {"BrimleServerMsg.pro", "BMQ_GetVipMsgRecordNumResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional e_VIPMsgType_PRO "
     "vipmsgtype; 5 optional uint32 count"},
    {"BrimleServerMsg.pro", "BMQ_ChatMsgCountNotifyResp_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 optional uint32 "
     "count"},
    {"BrimleServerMsg.pro", "BMQ_CommonNotifyReq_PRO_MSG",
     "1 required uint32 msgtype; 2 required uint32 roomid; 3 optional string "
     "srczqid; 4 optional string dstzqid; 5 optional uint32 flag; 6 optional "
     "string msg"},
    {"BrimleServerMsg.pro", "BMQ_GetBrimleManagerInfoResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 optional uint32 total; 5 "
     "optional uint32 sent; 6 repeated BMQ_BrimleManagerInfo_PRO info"},
    {"BrimleServerMsg.pro", "BMQ_SetBrimleUserSpeakReq_PRO_MSG",
     "1 optional uint32 id; 2 optional string srczqid; 3 optional string "
     "dstzqid; 4 optional e_BOOLType_PRO enbalespeak; 5 optional "
     "e_BrimleRolesType_PRO role"},
    {"BrimleServerMsg.pro", "BMQ_SetManagerReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string srczqid; 3 optional string "
     "dstzqid; 4 optional e_BrimleRolesType_PRO role"},
    {"BrimleServerMsg.pro", "BMQ_SetManagerResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string srczqid; 4 optional string dstzqid; 5 "
     "optional e_BrimleRolesType_PRO role"},
    {"BrimleServerMsg.pro", "BMQ_GetManagerRoleTypeLimitsResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string zqid; 4 repeated "
     "BMQ_BrimleRoleTypeLimits_PRO role"},
    {"BrimleServerMsg.pro", "BMQ_SetManagerRoleTypeLimitsReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string zqid; 3 repeated "
     "BMQ_BrimleRoleTypeLimits_PRO role"},
    {"BrimleServerMsg.pro", "BMQ_DiscardRoomReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string srczqid; 3 optional string "
     "dstzqid"},
    {"BrimleServerMsg.pro", "BMQ_DiscardRoomResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string srczqid; 4 optional string dstzqid; 5 "
     "optional uint32 roomversion"},
    {"BrimleServerMsg.pro", "BMQ_ExitRoomReq_PRO_MSG", "1 optional uint32 roomid; 2 optional string zqid"},
    {"BrimleServerMsg.pro", "BMQ_ExitRoomResp_PRO_MSG",
     "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO; 2 optional "
     "uint32 roomid; 3 optional string srczqid; 4 optional uint32 "
     "roomversion"},
    {"BrimleServerMsg.pro", "BMQ_ChangeRoomMasterReq_PRO_MSG",
     "1 optional uint32 roomid; 2 optional string srczqid; 3 optional string "
     "dstzqid"},
};

// enum.pro declares its enumerations in this order.
const char *const kEnumOrder[] = {
    "e_MsgOper_PRO",    "e_RoomRoles_PRO",       "e_NetType_PRO",       "e_TicketType_PRO",
    "eBUSSINESSID_PRO", "en_sysStatus_PRO",      "en_sysType_PRO",      "eCLIENTTYPE_PRO",
    "eACCOUNTTYPE_PRO", "eONLINESTATUS_PRO",     "ePLOICIE_PRO",        "e_ROOMTYPE_PRO",
    "eUSERSEX_PRO",     "e_ROOMRECVTYPE_PRO",    "e_RoomQueyrCond_PRO", "e_RoomCardModCond_PRO",
    "e_UrlType_PRO",    "e_CountType_PRO",       "eOPERRESULT_PRO",     "e_IdentityCheckType_PRO",
    "e_VisitType_PRO",  "e_ChatMsgType_PRO",     "e_RecommendType_PRO", "e_BOOLType_PRO",
    "e_VIPMsgType_PRO", "e_BrimleRolesType_PRO", "e_RoomLevelType_PRO"};

// publicmsg.pro declares its records in this order.
const char *const kRecordOrder[] = {"TN_BrimleInfo_PRO",
                                    "BMQ_UserBrimleInfo_PRO",
                                    "BMQ_BrimleManagerInfo_PRO",
                                    "BMQ_BrimleUserInfo_PRO",
                                    "BMQ_BrimleUserZQIdInfo_PRO",
                                    "BMQ_BrimleOfflienMsg_PRO",
                                    "BMQ_BrimleRoleTypeLimits_PRO",
                                    "BMQ_RecommendPlanInfo_PRO",
                                    "BMQ_OnlineStatus_PRO",
                                    "TN_UpGradeInfo"};

// Looks a schema file up in the pool of generated descriptors. enums() and messages() also call it
// just for its side effect, the registration, and then look up their types directly in the pool.
const FileDescriptor *File(const char *name)
{
    // Touching a default instance makes sure every file is registered.
    (void)BMQ_CommonReq_PRO_MSG::default_instance();
    (void)TN_CommonReq_PRO_MSG::default_instance();
    // Returns null for a name that is not registered, spelling and ending included, so callers
    // check the result before using it. The descriptor belongs to the pool and must not be
    // deleted.
    return DescriptorPool::generated_pool()->FindFileByName(name);
}

// Gives the type word of a field as the tables spell it. Enumerations and records appear under
// their full name, so a field that was switched from one enumeration to another is noticed even
// though both are plain numbers on the wire.
QString TypeText(const FieldDescriptor *f)
{
    switch (f->type()) {
    case FieldDescriptor::TYPE_UINT32:
        return "uint32";
    case FieldDescriptor::TYPE_STRING:
        return "string";
    case FieldDescriptor::TYPE_ENUM:
        return QString::fromStdString(f->enum_type()->full_name());
    case FieldDescriptor::TYPE_MESSAGE:
        return QString::fromStdString(f->message_type()->full_name());
    // The schema uses four kinds of type only. Any other becomes a text that no table row
    // contains, so the comparison in messages() fails and its output names the type, for example
    // "unexpected type int32".
    default:
        return QString("unexpected type %1").arg(f->type_name());
    }
}

// The label decides whether a parse fails without the field, so changing optional to required
// breaks the exchange with peers that leave it out. It is therefore part of the compared text.
QString LabelText(const FieldDescriptor *f)
{
    switch (f->label()) {
    case FieldDescriptor::LABEL_REQUIRED:
        return "required";
    case FieldDescriptor::LABEL_REPEATED:
        return "repeated";
    // LABEL_OPTIONAL is the one label left at this point, as proto2 fields are required, repeated
    // or optional.
    default:
        return "optional";
    }
}

// The field as the table row writes it.
QString FieldText(const FieldDescriptor *f)
{
    // The number goes in first and the three texts together in one call. A call with several
    // arguments replaces their markers in one pass, so a percent sign inside one text could not be
    // taken for a marker. Field 1 of an answer gives "1 required eOPERRESULT_PRO result" at this
    // stage.
    QString s = QString("%1 %2 %3 %4")
                    .arg(f->number())
                    .arg(LabelText(f), TypeText(f), QString::fromStdString(f->name()));
    // True only for a default that the schema states itself, not for the built-in zero or empty
    // value. Fields without a stated default thus get no suffix, and the answer field above
    // becomes "1 required eOPERRESULT_PRO result=E_OPER_SUCCESS_PRO".
    if (f->has_default_value()) {
        s += "=";
        // The default is written by name, as in the tables. No row has a default on a number or a
        // string, so such a field gets a fixed text that matches no row and makes the comparison
        // fail.
        s += f->type() == FieldDescriptor::TYPE_ENUM ? QString::fromStdString(f->default_value_enum()->name())
                                                     : QString("<non-enum default>");
    }
    return s;
}

} // namespace

// The tables and the descriptors are compared in both directions. files() matches the sets of
// names, which catches a declaration that is missing from either side, and enums() and messages()
// then compare the content of each row. A schema change therefore needs the matching row changed
// too, and for two of the files also the order lists.
class TestSchemaConformance : public QObject
{
    Q_OBJECT

private slots:
    // The imports are listed as each file writes them. Only direct imports count, so the list and
    // server files name enum.pro themselves although publicmsg.pro already imports it.
    void files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("imports");
        QTest::newRow("enum") << "enum.pro" << QStringList{};
        QTest::newRow("publicmsg") << "publicmsg.pro" << QStringList{"enum.pro"};
        QTest::newRow("list") << "BrimleListMsg.pro" << QStringList{"enum.pro", "publicmsg.pro"};
        QTest::newRow("server") << "BrimleServerMsg.pro" << QStringList{"enum.pro", "publicmsg.pro"};
    }

    // Registered under its own name, proto2, no package, no options, only
    // top-level declarations, and exactly the declarations of the tables.
    void files()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, imports);
        // The temporary behind qPrintable lives until the end of this statement, which is long
        // enough for the lookup; the returned descriptor does not depend on it.
        const FileDescriptor *fd = File(qPrintable(file));
        // The checks below dereference the descriptor, so a file that is not registered has to end
        // the test here, with its name in the output.
        QVERIFY2(fd, qPrintable(file));
        // The tables depend on proto2, which is what allows required fields and stated defaults.
        QCOMPARE(fd->syntax(), FileDescriptor::SYNTAX_PROTO2);
        // The other tests look types up by their bare names, and TypeText prints full names that
        // must equal them. Both work only while the package is empty.
        QCOMPARE(QString::fromStdString(fd->package()), QString());
        // An options message with nothing set takes no bytes, so a size of 0 rules out any option
        // without listing them one by one. The size_t cast gives both sides of QCOMPARE the same
        // type.
        QCOMPARE(fd->options().ByteSizeLong(), size_t(0));
        QCOMPARE(fd->extension_count(), 0);
        QCOMPARE(fd->service_count(), 0);
        // The list is not sorted, so besides a missing or extra import a changed order fails too.
        QStringList deps;
        for (int i = 0; i < fd->dependency_count(); ++i)
            deps << QString::fromStdString(fd->dependency(i)->name());
        QCOMPARE(deps, imports);

        // The declared lists come from the descriptors and the table lists from the rows above.
        // They are filled separately so that a mismatch in either direction shows.
        QStringList declaredEnums, declaredMessages, tableEnums, tableMessages;
        for (int i = 0; i < fd->enum_type_count(); ++i)
            declaredEnums << QString::fromStdString(fd->enum_type(i)->name());
        for (int i = 0; i < fd->message_type_count(); ++i) {
            const auto *m = fd->message_type(i);
            declaredMessages << QString::fromStdString(m->name());
            // The loop visits top-level messages only, so a nested type would be missed by the
            // comparison of names below. Demanding zero nested types closes that gap. It also
            // excludes map fields, as protobuf creates a nested entry type for each of them.
            QCOMPARE(m->nested_type_count(), 0);
            QCOMPARE(m->enum_type_count(), 0);
            QCOMPARE(m->extension_count(), 0);
            // The row format has no way to write that a field belongs to a oneof, so one would go
            // unnoticed in messages(). It has to be refused here.
            QCOMPARE(m->oneof_decl_count(), 0);
            QCOMPARE(m->options().ByteSizeLong(), size_t(0));
        }
        // Comparing a QString with a char pointer compares the text. A row whose file name is
        // misspelled is picked for none of the four files, so its type is then missing from the
        // table side.
        for (const SchemaRow &r : kEnums)
            if (file == r.file)
                tableEnums << r.name;
        for (const SchemaRow &r : kMessages)
            if (file == r.file)
                tableMessages << r.name;
        // Sorting makes the comparison independent of order, because the position of a row among
        // the others is not meant to count here. Duplicates survive the sort, so a row entered
        // twice still makes the lists differ in length.
        declaredEnums.sort();
        declaredMessages.sort();
        tableEnums.sort();
        tableMessages.sort();
        QCOMPARE(declaredEnums, tableEnums);
        QCOMPARE(declaredMessages, tableMessages);
    }

    // Covers what files() gives up by sorting, for enum.pro and publicmsg.pro. The order of the
    // messages in the two other files is not pinned by any test.
    void declarationOrder()
    {
        const FileDescriptor *en = File("enum.pro");
        QVERIFY(en);
        // Comes before the loop because the loop indexes kEnumOrder with the descriptor's count.
        // Once the two are equal, 27 entries at present, no index can run past the array.
        QCOMPARE(en->enum_type_count(), int(std::size(kEnumOrder)));
        for (int i = 0; i < en->enum_type_count(); ++i)
            QCOMPARE(QString::fromStdString(en->enum_type(i)->name()), QString(kEnumOrder[i]));
        const FileDescriptor *pub = File("publicmsg.pro");
        QVERIFY(pub);
        // The same guard for the ten records, so kRecordOrder[i] stays within the array.
        QCOMPARE(pub->message_type_count(), int(std::size(kRecordOrder)));
        for (int i = 0; i < pub->message_type_count(); ++i)
            QCOMPARE(QString::fromStdString(pub->message_type(i)->name()), QString(kRecordOrder[i]));
    }

    // There is no column for the name of the enumeration: it is passed as the row's tag, which
    // enums() reads back and uses for the lookup. The tag therefore cannot be turned into a freer
    // description without adding a column.
    void enums_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("values");
        for (const SchemaRow &r : kEnums)
            QTest::newRow(r.name) << QString(r.file) << QString(r.body);
    }

    void enums()
    {
        QFETCH(QString, file);
        QFETCH(QString, values);
        // The tag is the enumeration's name, set in enums_data(). It stays valid while this row
        // runs.
        const char *name = QTest::currentDataTag();
        // Called for the registration alone, so the result is dropped. Without it the lookup in
        // the next line could depend on which other test had run before, for instance when a
        // single test is started by name.
        File("enum.pro");
        const EnumDescriptor *ed = DescriptorPool::generated_pool()->FindEnumTypeByName(name);
        QVERIFY2(ed, name);
        // The pool finds a type in whichever file declares it, so a type moved to another file
        // would still be found. This check ties it to the file of its row.
        QCOMPARE(QString::fromStdString(ed->file()->name()), file);
        // Rules out allow_alias among other options, the one that would let two names share a
        // number.
        QCOMPARE(ed->options().ByteSizeLong(), size_t(0));
        // Collects the values in declaration order in the form the table uses, for example
        // "E_HIGHOPEN_PRO=100". Since names, numbers and positions all end up in one list, a
        // single comparison covers a typo, a renumbering, a swap and a missing or extra value.
        QStringList declared;
        for (int i = 0; i < ed->value_count(); ++i)
            declared << QString("%1=%2")
                            .arg(QString::fromStdString(ed->value(i)->name()))
                            .arg(ed->value(i)->number());
        // Skipping empty parts tolerates the space left at the end of a literal or two spaces
        // where literals meet. A missing space is not tolerated: it would glue two entries into
        // one, and the lists would differ.
        QCOMPARE(declared, values.split(' ', Qt::SkipEmptyParts));
    }

    // Works as enums_data() does, with the message name as the tag and the row's body as the text
    // to compare.
    void messages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fields");
        for (const SchemaRow &r : kMessages)
            QTest::newRow(r.name) << QString(r.file) << QString(r.body);
    }

    void messages()
    {
        QFETCH(QString, file);
        QFETCH(QString, fields);
        const char *name = QTest::currentDataTag();
        // Any name would do here; only the registration matters, as in enums().
        File("enum.pro");
        const auto *md = DescriptorPool::generated_pool()->FindMessageTypeByName(name);
        // The tag goes into the output, so a message that was renamed or removed is reported by
        // name. The checks below need a valid descriptor.
        QVERIFY2(md, name);
        QCOMPARE(QString::fromStdString(md->file()->name()), file);
        QStringList declared;
        // field(i) counts in the order of declaration and is not the field number. In
        // BMQ_GetBrimleUserListResp_PRO_MSG index 3 is the field numbered 5.
        for (int i = 0; i < md->field_count(); ++i) {
            const FieldDescriptor *f = md->field(i);
            // Nothing packed, deprecated or otherwise optioned.
            QCOMPARE(f->options().ByteSizeLong(), size_t(0));
            declared << FieldText(f);
        }
        // Splitting "1 optional uint32 id; 2 optional string zqid" at the semicolon leaves a space
        // before the 2. simplified() removes it and shrinks inner runs of blanks to one, so the
        // table may break its literals between any two words without affecting the result.
        QStringList expected;
        for (const QString &f : fields.split(';', Qt::SkipEmptyParts))
            expected << f.simplified();
        // Compares whole lists of field texts, so on failure QTest names the first index that
        // differs and shows both versions of that field.
        QCOMPARE(declared, expected);
    }

    // Every answer has the required result first with the success default,
    // and the only answer-named message without it is the count notice.
    void answersCarryResult()
    {
        // Counts the messages actually checked. Without it the test would also pass if the name
        // filter matched nothing, for instance after the endings of the names had changed.
        int answers = 0;
        for (const SchemaRow &r : kMessages) {
            const QString n = r.name;
            // Answers are recognised by the end of their name. BMQ_ChatMsgCountNotifyResp_PRO_MSG
            // has that ending too, but its field 1 is roomid, so it would fail the check for
            // result.
            if (!n.endsWith("Resp_PRO_MSG") || n == "BMQ_ChatMsgCountNotifyResp_PRO_MSG")
                continue;
            ++answers;
            const auto *md = DescriptorPool::generated_pool()->FindMessageTypeByName(r.name);
            QVERIFY2(md, r.name);
            // Searches by field number, so the position in the declaration does not matter here.
            // Number 1 is what puts result first on the wire as well.
            const FieldDescriptor *f = md->FindFieldByNumber(1);
            // The null test stands first because && stops there when no field has number 1. The
            // name of the message is passed along, as this loop has no data rows that would
            // identify the failing one.
            QVERIFY2(f && f->name() == "result" && f->is_required(), r.name);
            // default_value_enum() falls back to the first declared value when the schema states
            // no default, and for this enumeration that is success too. The explicit
            // "=E_OPER_SUCCESS_PRO" is what messages() pins through the table text.
            QCOMPARE(f->default_value_enum()->number(), int(E_OPER_SUCCESS_PRO));
        }
        // 11 answers with the TN_ prefix and 16 with BMQ_. A new answer row in kMessages needs
        // this number raised with it.
        QCOMPARE(answers, 27);
    }

    // The rows sit on the edges of the ranges. eOPERRESULT_PRO has two runs, 0 to 30 and 256 to
    // 284, so 31 and 255 probe both ends of the gap between them and -1 and 285 the outside.
    // e_TicketType_PRO runs from 100 to 103, which makes 99 and 104 the nearest wrong values. The
    // values are streamed as int, the type of the column.
    void validity_data()
    {
        QTest::addColumn<QString>("enumName");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("result 0") << "eOPERRESULT_PRO" << 0 << true;
        QTest::newRow("result 30") << "eOPERRESULT_PRO" << 30 << true;
        QTest::newRow("result 256") << "eOPERRESULT_PRO" << 256 << true;
        QTest::newRow("result 284") << "eOPERRESULT_PRO" << 284 << true;
        QTest::newRow("result -1") << "eOPERRESULT_PRO" << -1 << false;
        QTest::newRow("result 31") << "eOPERRESULT_PRO" << 31 << false;
        QTest::newRow("result 255") << "eOPERRESULT_PRO" << 255 << false;
        QTest::newRow("result 285") << "eOPERRESULT_PRO" << 285 << false;
        // Zero is not a member of this enumeration, so a numeric field that was merely zeroed is
        // not a valid ticket type.
        QTest::newRow("ticket 0") << "e_TicketType_PRO" << 0 << false;
        QTest::newRow("ticket 99") << "e_TicketType_PRO" << 99 << false;
        QTest::newRow("ticket 100") << "e_TicketType_PRO" << 100 << true;
        QTest::newRow("ticket 103") << "e_TicketType_PRO" << 103 << true;
        QTest::newRow("ticket 104") << "e_TicketType_PRO" << 104 << false;
        // e_TicketRoom_PRO has the values 0 and 1, so 2 is the first one beyond it.
        QTest::newRow("ticketroom 2") << "e_TicketRoom_PRO" << 2 << false;
    }

    // The generated validity tests are what the parsers use to keep an
    // unlisted value out of a field.
    void validity()
    {
        QFETCH(QString, enumName);
        QFETCH(int, value);
        QFETCH(bool, valid);
        // Holds the verdict of whichever generated function the name selects below, so one
        // comparison at the end serves all three enumerations.
        bool got = false;
        // The validity functions are separate generated functions, one per enumeration, so the
        // text from the row has to be mapped to a call by hand. The last branch takes every name
        // not matched before it, which means rows for a fourth enumeration need their own branch
        // or they would be tested against e_TicketRoom_PRO.
        if (enumName == "eOPERRESULT_PRO")
            got = eOPERRESULT_PRO_IsValid(value);
        else if (enumName == "e_TicketType_PRO")
            got = e_TicketType_PRO_IsValid(value);
        else
            got = e_TicketRoom_PRO_IsValid(value);
        QCOMPARE(got, valid);
        // The generated minimum is the smallest declared value. Here it is 100 and not 0, so code
        // that loops over ticket types or sizes an array from them cannot assume a start at zero.
        // The check does not depend on the row and simply repeats with each one.
        QCOMPARE(int(e_TicketType_PRO_MIN), 100);
    }
};

// Starts the tests with a QCoreApplication, as nothing here needs a display. The moc include has
// to follow the class, since the generated code refers to its complete definition.
QTEST_GUILESS_MAIN(TestSchemaConformance)
#include "tst_schemaconformance.moc"
