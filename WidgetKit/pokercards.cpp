/*
 * Turns a card's suit number into a label picture and text colour, and its rank number into the
 * text shown.
 */
#include "pokercards.h"

#include <QDebug>
#include <QLabel>

QString PokerCards::SetPoketType(QLabel *label, int suit)
{
    const char *picture = nullptr;
    const char *colour = "#000000";
    switch (suit) {
    case 6:
        picture = "redside.png";
        colour = "#ff0000";
        break;
    case 7:
        picture = "spade.png";
        break;
    case 8:
        picture = "wintersweet.png";
        break;
    case 9:
        picture = "hearts.png";
        colour = "#ff0000";
        break;
    default:
        qWarning().noquote() << QStringLiteral("快乐扑克类型%1错误").arg(suit);
        break;
    }
    // The label may be null: the colour is still worked out and returned.
    if (label) {
        label->setFixedSize(15, 15);
        // The style sheet selects by this object name, so the transparent background and picture
        // apply to this label and not to child widgets.
        label->setObjectName(QStringLiteral("pLabType"));
        if (picture)
            label->setStyleSheet(QStringLiteral("QLabel#pLabType{background-color:transparent; "
                                                "border-image:url(:/images/lotteryTicker/%1);}")
                                     .arg(QLatin1String(picture)));
    }
    return QLatin1String(colour);
}

QString PokerCards::GetPokerNumText(const QString &number)
{
    // Surrounding blanks are dropped, so " 12 " gives "Q". Empty or non-numeric text fails the
    // conversion and ends as "0", just as 14 does.
    bool ok = false;
    const int value = number.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("0");
    switch (value) {
    case 1:
        return QStringLiteral("A");
    case 11:
        return QStringLiteral("J");
    case 12:
        return QStringLiteral("Q");
    case 13:
        return QStringLiteral("K");
    default:
        return value >= 2 && value <= 10 ? QString::number(value) : QStringLiteral("0");
    }
}
