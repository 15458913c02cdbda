#pragma once

#include <QHash>
#include <QString>

/** @brief Granted permission texts of each role: role number to {permission text: any text}. */
using RoleLimitsTable = QHash<int, QHash<QString, QString>>;

/**
 * @brief What the role permissions logic asks of its dialog: the end of the
 * wait, the words the server holds, and the outcome of a save. The dialog
 * (CSetRoomManagerLimitsDlg) implements it; the logic holds no widgets.
 */
class ISetRoomManagerLimitsView
{
public:
    virtual ~ISetRoomManagerLimitsView() = default;
    virtual void StopWaitingAnimation() = 0;
    /** @brief Replaces the dialog's role table and shows the manager's row. */
    virtual void SetRoleLimitsTable(const RoleLimitsTable &table) = 0;
    /** @brief The server stored the words: the dialog closes. */
    virtual void LimitsSaved() = 0;
    /** @brief The server refused the words or its answer was unreadable: the dialog stays for a retry. */
    virtual void LimitsSaveFailed() = 0;
};
