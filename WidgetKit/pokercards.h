#pragma once

#include <QString>

class QLabel;

/**
 * @brief The playing-card draws of the poker lottery: suit pictures and rank
 * texts. The one implementation behind LotteryTicketLeaveOut::SetPoketType
 * and GetPokerNumText, which the lottery row widget calls here directly.
 */
namespace PokerCards {

/**
 * @brief Gives @p label the 15 x 15 picture of @p suit (6 diamonds, 7 spades,
 * 8 clubs, 9 hearts) and returns the text colour of that suit; another suit
 * is logged and gets "#000000" and no picture.
 */
QString SetPoketType(QLabel *label, int suit);
/** @brief 1 "A", 2 to 10 the digits, 11 "J", 12 "Q", 13 "K"; anything else "0". */
QString GetPokerNumText(const QString &number);

} // namespace PokerCards
