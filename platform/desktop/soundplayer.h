#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <memory>

class QSoundEffect;

/** @brief Plays one sound file at a time, asynchronously. */
class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() = default;
    /** @brief True while a sound started by Play is still sounding. */
    virtual bool IsPlaying() const = 0;
    /** @brief Starts the file and returns at once; an unplayable file or no device gives silence. */
    virtual void Play(const QString &filePath) = 0;
};

/** @brief How long a sound may take to become ready. */
struct SoundPlayerTiming
{
    quint32 loadTimeoutMs = 2000;
};

/**
 * @brief The player on Qt Multimedia. Lives on the GUI thread.
 *
 * Without a usable audio device QSoundEffect stays "loading" and reports
 * itself playing for ever, which would silence every later sound. A sound
 * that has not become ready within the load time-out therefore counts as over.
 */
class QtSoundPlayer : public ISoundPlayer
{
public:
    using Timing = SoundPlayerTiming;

    explicit QtSoundPlayer(Timing timing = Timing());
    ~QtSoundPlayer() override;
    bool IsPlaying() const override;
    void Play(const QString &filePath) override;

    void SetTiming(Timing timing) { m_timing = timing; }

private:
    std::unique_ptr<QSoundEffect> m_effect;
    QElapsedTimer m_started;
    Timing m_timing;
};
