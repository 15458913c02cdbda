#include "flashinfo.h"

namespace {

int g_lotteryId = 0;
int g_flashId = 0;

QString JsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString JsonNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return QString::number(ok ? value : 0);
}

} // namespace

int FlashChoice::LotteryId()
{
    return g_lotteryId;
}

int FlashChoice::FlashId()
{
    return g_flashId;
}

void FlashChoice::Set(int lotteryId, int flashId)
{
    g_lotteryId = lotteryId;
    g_flashId = flashId;
}

QString FlashStartCommand::Build(const FlashInfo &info)
{
    const QString security = QStringLiteral("http://%1:%2/crossdomain.xml").arg(info.IP, info.PORT);
    QString body;
    body += QLatin1String("\"ResPrefix\":") + JsonString(info.ResPrefix);
    body += QLatin1String(",\"SecurityPath\":") + JsonString(security);
    body += QLatin1String(",\"IP\":") + JsonString(info.IP);
    body += QLatin1String(",\"PORT\":") + JsonNumber(info.PORT);
    body += QLatin1String(",\"LogEnabled\":") + QString::number(info.LogEnabled ? 1 : 0);
    body += QLatin1String(",\"MediaCache\":") + QString::number(kMediaCache);
    body += QLatin1String(",\"SessionKey\":0");
    body += QLatin1String(",\"LotteryId\":") + JsonNumber(info.LotteryId);
    body += QLatin1String(",\"MediaId\":") + JsonNumber(info.MediaId);
    return QStringLiteral("{\"Head\":{\"AsCmd\":%1},\"Body\":{").arg(kAsCmd) + body + QLatin1String("}}");
}

QString FlashStartCommand::Invoke(const QString &command)
{
    QString text = command;
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1String("]]>"), QLatin1String("]]&gt;"));
    return QLatin1String("<invoke name=\"sendToActionScript\" returntype=\"xml\"><arguments><string>") +
           text + QLatin1String("</string></arguments></invoke>");
}
