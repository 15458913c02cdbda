#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

/**
 * @brief The Flash control as the video panel's host uses it: a container
 * that is given the control's class id, properties and dynamic calls, and
 * that reports what the movie sends back (FlashCall).
 *
 * Linux has no Flash player, so no movie plays: the control records every
 * call in order (Calls()) and paints the still frame that lies beside the
 * movie (the movie's path with ".png" in place of its extension), or a plain
 * #f4f4f4 fill without one. While the control counts as not installed
 * (SetInstalled(false), process-wide) SetControl fails, later calls have no
 * effect and nothing is painted, so the host's own painting shows through.
 *
 * Right presses are consumed and the control has no context menu. No
 * network, no plug-in.
 */
class FlashControl : public QWidget
{
    Q_OBJECT

public:
    /** @brief Kinds of a recorded call. */
    enum Kind
    {
        kSetControl,
        kProperty,
        kDynamicCall
    };
    /** @brief One call the host made: its kind, its name (class id, property or signature) and its values. */
    struct Call
    {
        Kind kind = kSetControl;
        QString name;
        QVariantList args;
    };

    /** @brief The fill shown where no still frame is found. */
    static constexpr QRgb kEmptyFill = 0xfff4f4f4;

    explicit FlashControl(QWidget *parent = nullptr);
    ~FlashControl() override;

    /** @brief Whether the control counts as installed; true unless switched off. Any thread. */
    static bool IsInstalled();
    static void SetInstalled(bool installed);

    /** @brief Creates the control of @p classId; false (nothing set) while the control is not installed. */
    bool SetControl(const QString &classId);
    /** @brief Sets property @p name to @p value; no effect without a control. */
    void SetControlProperty(const QString &name, const QVariant &value);
    /**
     * @brief Calls @p signature with @p args; no effect without a control.
     * "LoadMovie(long,string)" takes the movie path (second argument) and
     * looks for its still frame. Returns an empty value: the movie answers
     * nothing.
     */
    QVariant DynamicCall(const QString &signature, const QVariantList &args = QVariantList());

    /** @brief The calls made so far, in order, also those that had no effect. */
    QList<Call> Calls() const { return m_calls; }
    /** @brief The class id set, empty while none is. */
    QString ControlId() const { return m_classId; }
    /** @brief The path of the still frame shown, empty while the plain fill shows. */
    QString StillFramePath() const { return m_framePath; }
    /** @brief The still frame's path for @p moviePath. */
    static QString StillFrameFor(const QString &moviePath);

signals:
    /** @brief What the movie sends to its container. */
    void FlashCall(const QString &request);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void LoadStillFrame(const QString &moviePath);

    QList<Call> m_calls;
    QString m_classId;
    QString m_framePath;
    QImage m_frame;
};
