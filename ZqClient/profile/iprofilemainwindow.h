#pragma once

/**
 * @brief What a profile window asks of the main window that opened it: the
 * main window's own head picture follows a change made in the own profile.
 */
class IProfileMainWindow
{
public:
    virtual ~IProfileMainWindow() = default;

    /** @brief Shows head picture @p picture in the main window (@p mode 0: drawn normally). */
    virtual void SetHeadPic(int picture, int mode) = 0;
};
