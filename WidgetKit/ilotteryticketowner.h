#pragma once

/**
 * @brief What a lottery row asks of the lottery tree that owns it: the add
 * button's management window, the omitted numbers of a followed ticket and
 * the removal of a ticket row. The row calls nothing without an owner.
 */
class ILotteryTicketOwner
{
public:
    virtual ~ILotteryTicketOwner() = default;
    virtual void mamageLottery() = 0;
    virtual void RequestHoverLeaveOut(int ticketId) = 0;
    virtual void DeleteLotteryNow(int ticketId) = 0;
};
