#pragma once

// Fixtures of the chat-kit tests: user-folder roots, pictures of a given
// size, face folders, an owner that answers with them, and a log capture.

#include "dialogwatch.h"
#include "iwidgetkitowner.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

/** @brief The shared animated GIF (four frames). */
inline QString SmileGif()
{
    return QStringLiteral(ZQ_WIDGETKIT_TEST_DATA "/smile.gif");
}

/** @brief One user-folder root: Images, Temp and RecvFiles below it, and its own face folder. */
struct UserRoot
{
    QTemporaryDir dir;
    ChatFolders folders;

    explicit UserRoot(const QString &account = QStringLiteral("10001"))
    {
        const QString user = dir.path() + QStringLiteral("/ZqClient Files/") + account;
        folders.imagesPath = user + QStringLiteral("/Images");
        folders.tempPath = user + QStringLiteral("/Temp");
        folders.recvFilesPath = user + QStringLiteral("/RecvFiles");
        folders.faceFolder = dir.path() + QStringLiteral("/app/face");
        for (const QString &f :
             {folders.imagesPath, folders.tempPath, folders.recvFilesPath, folders.faceFolder})
            QDir().mkpath(f);
    }
    QString Root() const { return dir.path(); }
};

/** @brief Writes a picture of @p size (a diagonal so scaling shows) in the format of the suffix. */
inline bool WritePicture(const QString &path, const QSize &size, const QColor &color = QColor(200, 80, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawLine(0, 0, size.width() - 1, size.height() - 1);
    p.end();
    return image.save(path);
}

/** @brief Fills @p folder with @p count faces whose names mix upper and lower case; returns the names. */
inline QStringList MakeFaces(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // "f" + a number, every third one upper-case: "f00", "F01"…; every
        // fifth a GIF.
        QString name = QStringLiteral("%1%2")
                           .arg(i % 3 == 1 ? QLatin1Char('F') : QLatin1Char('f'))
                           .arg(i, 2, 10, QLatin1Char('0'));
        if (i % 5 == 0) {
            name += QStringLiteral(".gif");
            QFile::copy(SmileGif(), folder + QLatin1Char('/') + name);
        } else {
            name += QStringLiteral(".png");
            WritePicture(folder + QLatin1Char('/') + name, QSize(24, 24),
                         QColor::fromHsv((i * 37) % 360, 160, 230));
        }
        names << name;
    }
    return names;
}

/** @brief A recording owner that also answers with chat folders and a chat font. */
class ChatOwner : public RecordingOwner
{
public:
    ChatFolders folders;
    ChatFont font;
    ChatFont GetChatFont() const override { return font; }
    ChatFolders GetChatFolders() const override { return folders; }
};

/** @brief Captures warning and debug lines while alive. */
class LogCapture
{
public:
    LogCapture()
    {
        s_lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::Handler);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList Lines() const { return s_lines(); }
    int Count() const { return s_lines().size(); }
    void Clear() { s_lines().clear(); }

private:
    static QStringList &s_lines()
    {
        static QStringList lines;
        return lines;
    }
    static void Handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines() << message;
    }
    QtMessageHandler m_previous = nullptr;
};
