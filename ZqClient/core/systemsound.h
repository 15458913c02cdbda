#pragma once

#include <QString>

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

/**
 * @brief The player on Qt Multimedia. Lives on the GUI thread.
 *
 * Without a usable audio device QSoundEffect stays "loading" and reports
 * itself playing for ever, which would silence every later sound. A sound
 * that has not become ready within kLoadTimeoutMs therefore counts as over.
 */
class QtSoundPlayer : public ISoundPlayer
{
public:
    static constexpr quint32 kDefaultLoadTimeoutMs = 2000;

    QtSoundPlayer();
    ~QtSoundPlayer() override;
    bool IsPlaying() const override;
    void Play(const QString &filePath) override;

    /** @brief Test seam: the time a sound may take to become ready. */
    void SetLoadTimeoutMs(quint32 ms) { m_loadTimeoutMs = ms; }

private:
    std::unique_ptr<QSoundEffect> m_effect;
    quint32 m_startTick = 0;
    quint32 m_loadTimeoutMs = kDefaultLoadTimeoutMs;
};

/**
 * @brief Installs the player that PlaySystemSound uses (not owned; null: no
 * sound). main installs a QtSoundPlayer, tests a recording fake.
 */
void SetSystemSoundPlayer(ISoundPlayer *player);

/** @brief Program folder + "/sound/<number>.wav". */
QString SystemSoundPath(unsigned number);

/**
 * @brief The switch rule: 0 and 4 always, 1 and 5 with IsOpenChatSound,
 * 2 and 3 with IsOpenLotterySound of the logged-in user's record, anything
 * else never. Without a record only the unconditional sounds are allowed.
 */
bool IsSoundAllowed(unsigned number);

/**
 * @brief Plays the event sound @p number when its switch allows it and its
 * file exists. A sound still playing is not cut off: the new one is skipped.
 */
void PlaySystemSound(unsigned number);
