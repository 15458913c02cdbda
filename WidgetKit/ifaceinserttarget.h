#pragma once

#include <QString>

/**
 * @brief Where the face picker puts a chosen face: the input box of the
 * window that owns the picker. Each window type gets one adapter below, so
 * that the HTML and the path reach its own operation in its own order.
 */
class IFaceInsertTarget
{
public:
    virtual ~IFaceInsertTarget() = default;
    virtual void InsertFace(const QString &html, const QString &path) = 0;
};

/** @brief The one-to-one chat window: InsertFaceHtml(path, html). */
template <typename ChatWindow> class ChatFaceTarget : public IFaceInsertTarget
{
public:
    explicit ChatFaceTarget(ChatWindow *window) : m_window(window) {}
    void InsertFace(const QString &html, const QString &path) override
    {
        if (m_window)
            m_window->InsertFaceHtml(path, html);
    }

private:
    ChatWindow *m_window;
};

/** @brief The room chat window: AddFaceToteSelfContent(path, html). */
template <typename RoomWindow> class RoomChatFaceTarget : public IFaceInsertTarget
{
public:
    explicit RoomChatFaceTarget(RoomWindow *window) : m_window(window) {}
    void InsertFace(const QString &html, const QString &path) override
    {
        if (m_window)
            m_window->AddFaceToteSelfContent(path, html);
    }

private:
    RoomWindow *m_window;
};

/** @brief ZqBrimle's room chat panel: InsertFaceToInput(html, path). */
template <typename BrimlePanel> class BrimleFaceTarget : public IFaceInsertTarget
{
public:
    explicit BrimleFaceTarget(BrimlePanel *panel) : m_panel(panel) {}
    void InsertFace(const QString &html, const QString &path) override
    {
        if (m_panel)
            m_panel->InsertFaceToInput(html, path);
    }

private:
    BrimlePanel *m_panel;
};
