// The lottery tree's draws, win prompts and omitted-numbers panels.
#include "lotterytickettree.h"

#include "lotteryticketleaveout.h"

#include "core/cbuildmessage.h"
#include "core/dbsqlitelottery.h"
#include "core/loginuserconfig.h"
#include "core/systemsound.h"

#include "BaseClass/utility.h"
#include "LotteryWindows/lotterywebaddress.h"

#include <QDebug>
#include <QUrl>

namespace {

// An empty text gives a list holding one empty string, not an empty list, because QString::split
// keeps empty parts; "03,11,25" gives three entries.
QStringList Split(const QString &text)
{
    return text.split(QLatin1Char(','));
}

} // namespace

// ---- Draws -------------------------------------------------------------------

void LotteryTicketTree::ShowLatestDraw(const LotteryDrawRecord &record)
{
    // setLotteryTicket takes its arguments by non-const reference, so the decoded values need
    // named locals here.
    int id = int(record.LotteryId);
    QStringList normal = Split(fixedfield::Utf8(record.RedBoll));
    QStringList special = Split(fixedfield::Utf8(record.BlueBoll));
    QString issue = fixedfield::Utf8(record.TimeIssue);
    setLotteryTicket(id, normal, special, issue);
}

// Overwrites just the two number strings and the issue and leaves the rest of the entry alone.
// This stored copy is what IsDrawChanged compares the next pushed draw with.
void LotteryTicketTree::StoreDraw(LotteryItemRecord &entry, const LotteryDrawRecord &record)
{
    // The draw fields are as wide as the entry's or wider: cut at a whole character.
    SetUtf8Field(entry.RedBoll, fixedfield::Utf8(record.RedBoll));
    SetUtf8Field(entry.BlueBoll, fixedfield::Utf8(record.BlueBoll));
    SetUtf8Field(entry.TimeIssue, fixedfield::Utf8(record.TimeIssue));
}

// Brings rows and stored entries up to date without sound or prompt, since AlertDrawResult is
// reached from the push path and not from here. Draws are shown whether or not the kind is in
// m_followed, but stored just for followed kinds.
void LotteryTicketTree::HandleLatestDrawResp(const QByteArray &body)
{
    QVector<LotteryDrawRecord> draws;
    if (!LotteryReplies::ReadDraws(LotteryReplies::kLatestDrawResp, body, draws) || draws.isEmpty())
        return;
    QVector<LotteryDrawRecord> shown;
    for (const LotteryDrawRecord &record : qAsConst(draws)) {
        // Skips id 0 and ids that turn negative as int; the second pass then works on the accepted
        // records alone.
        if (int(record.LotteryId) <= 0)
            continue;
        ShowLatestDraw(record);
        shown.append(record);
    }
    for (const LotteryDrawRecord &record : qAsConst(shown)) {
        auto entry = m_followed.find(int(record.LotteryId));
        if (entry != m_followed.end())
            StoreDraw(entry->Record, record);
    }
}

void LotteryTicketTree::HandleDrawPush(const QByteArray &body)
{
    QVector<LotteryDrawRecord> draws;
    if (!LotteryReplies::ReadDraws(LotteryReplies::kDrawPush, body, draws))
        return;
    for (const LotteryDrawRecord &record : qAsConst(draws))
        UpdateDrawResult(record);
}

// Handles one pushed draw in a fixed order: alert, store, show. The alert has to come first
// because IsDrawChanged compares the record with the stored entry; storing first would make each
// draw look unchanged and silence both sound and prompt.
void LotteryTicketTree::UpdateDrawResult(const LotteryDrawRecord &record)
{
    const int id = int(record.LotteryId);
    if (!m_followed.contains(id))
        return;
    AlertDrawResult(record);
    // The prompt may have been answered meanwhile: look the entry up again.
    auto entry = m_followed.find(id);
    if (entry == m_followed.end())
        return;
    StoreDraw(entry->Record, record);
    ShowLatestDraw(record);
}

// Compares issue and red numbers; a difference in the blue numbers alone does not count as a
// change. With "101" and "01,02" stored, a push of "102" with "-,-" is a change. Once that is
// stored, "102" with "03,08" is a change again because the red text differs, and a repeat of it is
// not.
bool LotteryTicketTree::IsDrawChanged(int lotteryId, const QString &issue, const QString &red) const
{
    if (!m_followed.contains(lotteryId))
        return true;
    if (red.isEmpty())
        return false;
    // On a const QMap, operator[] returns a copy; binding the reference to its member keeps that
    // copy alive until the function ends.
    const LotteryItemRecord &stored = m_followed[lotteryId].Record;
    const QString storedIssue = fixedfield::Utf8(stored.TimeIssue);
    // A red text with '-' for the issue already stored brings nothing new, even if its text
    // differs from the stored one.
    if (red.contains(QLatin1Char('-')) && issue == storedIssue)
        return false;
    return issue != storedIssue || red != fixedfield::Utf8(stored.RedBoll);
}

// Returns an empty string when the kind's ExitVideo is 0 or when WebUrl yields nothing for the
// filled address. WebUrl serves as a test here; the caller gets the filled text itself.
QString LotteryTicketTree::PromptLink(const LotteryItemRecord &entry) const
{
    if (entry.ExitVideo == 0)
        return QString();
    QString link;
    Utility::GetLotteryWebUrl(link);
    // Only the placeholder: a "%20" or another escape of the address stays as it is.
    link = LotteryWebAddress::Fill(link, int(entry.LotteryId));
    if (LotteryWebAddress::WebUrl(link, "LotteryTicketTree: lottery web").isEmpty())
        return QString();
    return link;
}

// Chooses between a sound and a win prompt. A changed draw whose red text contains '-' can play
// the sound and stops there; a changed draw with complete numbers can open the prompt. Each path
// needs both the user's general switch and the kind's own setting from the database.
void LotteryTicketTree::AlertDrawResult(const LotteryDrawRecord &record)
{
    const int id = int(record.LotteryId);
    const QString issue = fixedfield::Utf8(record.TimeIssue);
    const QString red = fixedfield::Utf8(record.RedBoll);
    if (!m_followed.contains(id) || issue.isEmpty() || red.isEmpty())
        return;
    const bool changed = IsDrawChanged(id, issue, red);
    const bool coming = changed && red.contains(QLatin1Char('-'));
    DBSqliteLottery *db = GetDBSqliteLottery();
    if (coming) {
        if (db && db->GetLotterySound(id) != 0 && g_LoginUserConfig &&
            g_LoginUserConfig->GetIsOpenLotterySound())
            PlaySystemSound(1);
        return;
    }
    if (!changed || !g_LoginUserConfig || !g_LoginUserConfig->GetIsLotteryPop())
        return;
    // Without a database the setting counts as 0, so no prompt opens.
    const int pop = db ? db->GetLotteryPop(id) : 0;
    const LotteryItemRecord &entry = m_followed[id].Record;
    const QString name = fixedfield::Utf8(entry.LotteryName);
    // At most one prompt per kind: while one is open, a further draw of that kind adds no second
    // one.
    if (m_prompts.contains(id) || name.isEmpty() || pop == 0)
        return;
    // The prompt has no parent widget, so m_prompts is what keeps hold of it until
    // HandleCloseLotteryWinPrompt takes it out.
    auto *prompt = new LotteryWinPrompt(id, name + QStringLiteral("开奖啦"), PromptLink(entry), nullptr,
                                        m_timing.prompt, m_workArea, m_urlOpener);
    connect(prompt, &LotteryWinPrompt::CloseLotteryWinPrompt, this,
            &LotteryTicketTree::HandleCloseLotteryWinPrompt);
    m_prompts.insert(id, prompt);
    prompt->show();
}

// Callers must have cleared their own pointer or map entry first, as nothing here does it. The
// window is disconnected before it is hidden, so hiding it cannot call back into the tree's slots.
void LotteryTicketTree::ReleaseLater(QWidget *window)
{
    if (!window)
        return;
    disconnect(window, nullptr, this, nullptr);
    window->hide();
    // Deleted once its own signal has returned; the destructor takes what is left.
    m_closing.append(QPointer<QWidget>(window));
    window->deleteLater();
    // Drops entries whose windows have been deleted since earlier calls. The window just appended
    // stays, because deleteLater has not destroyed it yet.
    for (auto it = m_closing.begin(); it != m_closing.end();)
        it = it->isNull() ? m_closing.erase(it) : it + 1;
}

// take() removes the entry before the release, so a second report for the same id finds null and
// does nothing.
void LotteryTicketTree::HandleCloseLotteryWinPrompt(int lotteryId)
{
    if (LotteryWinPrompt *prompt = m_prompts.take(lotteryId))
        ReleaseLater(prompt);
}

// ---- Omitted-numbers panels -----------------------------------------------------

LotteryTicketLeaveOut *LotteryTicketTree::NewWindowPanel(int lotteryId)
{
    // Creates and shows the panel but does not register it; the caller must put it into m_panels,
    // or the answer with the numbers will not find it. For a kind that is not followed, value()
    // yields a default entry.
    const QString name = fixedfield::Utf8(m_followed.value(lotteryId).Record.LotteryName);
    auto *panel = new LotteryTicketLeaveOut(LotteryTicketLeaveOut::ModeWindow, lotteryId, name, m_host,
                                            nullptr, m_workArea);
    connect(panel, &LotteryTicketLeaveOut::CloseLeaveOut, this, &LotteryTicketTree::CloseLeaveOut);
    panel->show();
    return panel;
}

// Opens a fresh panel even if the kind already has one, and shows it before its numbers arrive;
// HandleGetOmitNumsResp fills it later.
void LotteryTicketTree::onDoubleClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    // Makes an answer to an earlier hover request fail the hover check in HandleGetOmitNumsResp.
    m_hoverFlag = 0;
    const int lotteryId = item->data(0, RoleId).toInt();
    if (lotteryId <= 0 || !m_followed.contains(lotteryId)) {
        qDebug().noquote() << QStringLiteral("彩种的Id = %1 非法").arg(lotteryId);
        return;
    }
    CloseLeaveOutPanel(lotteryId);
    // An open hover panel must go first, since HandleGetOmitNumsResp fills a window panel only
    // while m_hoverPanel is null.
    if (m_hoverPanel)
        CloseMoveLeaveOut(m_pendingHoverId);
    // Counted after this kind's old panel has left the map and before the new one enters: with two
    // other panels open, the new one gets cascade position 2.
    const int openBefore = m_panels.size();
    LotteryTicketLeaveOut *panel = NewWindowPanel(lotteryId);
    panel->SetCascadePos(openBefore);
    m_panels.insert(lotteryId, panel);
    CBuildMessage::BuildGetLotteryOmitNums(quint32(lotteryId), QString(), AccountId());
}

// Unlike a double-click, this leaves an already open panel of the kind untouched and sets no
// cascade position.
void LotteryTicketTree::OpenLeaveOut(int lotteryId)
{
    if (!m_followed.contains(lotteryId) || m_panels.contains(lotteryId))
        return;
    if (m_hoverPanel)
        CloseMoveLeaveOut(m_pendingHoverId);
    CBuildMessage::BuildGetLotteryOmitNums(quint32(lotteryId), QString(), AccountId());
    m_panels.insert(lotteryId, NewWindowPanel(lotteryId));
}

void LotteryTicketTree::CloseLeaveOutPanel(int lotteryId)
{
    if (lotteryId == 0)
        return;
    if (LotteryTicketLeaveOut *panel = m_panels.take(lotteryId))
        ReleaseLater(panel);
}

void LotteryTicketTree::CloseLeaveOut(int lotteryId)
{
    CloseLeaveOutPanel(lotteryId);
}

// The id is ignored because there is a single hover panel. m_pendingHoverId is left as it is;
// HandleGetOmitNumsResp still reads it after calling this.
void LotteryTicketTree::CloseMoveLeaveOut(int)
{
    if (!m_hoverPanel)
        return;
    LotteryTicketLeaveOut *panel = m_hoverPanel;
    m_hoverPanel = nullptr;
    ReleaseLater(panel);
}

// Records the kind under the mouse and asks for its numbers; the panel is created when the answer
// arrives. Only the latest request counts: after hovering kind 5 and then kind 8, a late answer
// for 5 no longer matches m_pendingHoverId and opens no hover panel.
void LotteryTicketTree::RequestHoverLeaveOut(int lotteryId)
{
    if (m_hoverPanel) {
        const int pending = m_pendingHoverId;
        m_pendingHoverId = 0;
        // The signal runs CloseMoveLeaveOut at once, which clears m_hoverPanel. The panel outlives
        // its own signal because ReleaseLater defers the deletion.
        emit m_hoverPanel->CloseLeaveOut(pending);
    }
    m_hoverFlag = 1;
    CBuildMessage::BuildGetLotteryOmitNums(quint32(lotteryId), QString(), AccountId());
    m_hoverPanel = nullptr;
    m_pendingHoverId = lotteryId;
}

void LotteryTicketTree::CloseHoverLeaveOut(int lotteryId)
{
    // Clearing the id also covers a request still under way: its answer no longer matches and
    // opens no panel after the mouse has left.
    m_pendingHoverId = 0;
    if (m_hoverPanel)
        emit m_hoverPanel->CloseLeaveOut(lotteryId);
}

// One answer type serves both panel kinds. With no hover panel open, a window panel registered for
// the id takes the numbers; otherwise they must match the pending hover request, or they are
// dropped.
void LotteryTicketTree::HandleGetOmitNumsResp(const QByteArray &body)
{
    LotteryReplies::OmitNumsReply reply;
    if (!LotteryReplies::ReadOmitNums(body, reply))
        return;
    const int lotteryId = int(reply.head.LotteryId);
    if (reply.head.Result != 0) {
        qDebug().noquote() << QStringLiteral("获取彩种遗漏值失败：")
                           << Utility::GetErrorText(int(reply.head.Result));
        return;
    }
    if (reply.items.isEmpty()) {
        qDebug().noquote() << QStringLiteral("获取彩种遗漏值失败 ticketId = %1：").arg(lotteryId);
        return;
    }
    if (!m_hoverPanel && m_panels.contains(lotteryId)) {
        if (LotteryTicketLeaveOut *panel = m_panels.value(lotteryId)) {
            qDebug().noquote() << QStringLiteral("正常双击时遗漏彩种Id = %1").arg(lotteryId);
            panel->showLeaveOut(&reply);
        } else {
            qDebug().noquote() << QStringLiteral("双击时窗口指针不存在遗漏彩种Id = %1").arg(lotteryId);
        }
        return;
    }
    if (m_hoverFlag != 1 || m_pendingHoverId != lotteryId)
        return;
    // Hover looks the kind up in the list of all kinds, whereas window panels require a followed
    // one.
    if (!m_kinds.contains(m_pendingHoverId)) {
        qDebug().noquote() << QStringLiteral("移入时彩种不存在彩种Id = %1 的遗漏值").arg(m_pendingHoverId);
        return;
    }
    if (m_hoverPanel)
        CloseMoveLeaveOut(m_pendingHoverId);
    const QString name = fixedfield::Utf8(m_kinds[m_pendingHoverId].LotteryName);
    m_hoverPanel = new LotteryTicketLeaveOut(LotteryTicketLeaveOut::ModeHover, m_pendingHoverId, name, m_host,
                                             nullptr, m_workArea);
    qDebug().noquote() << QStringLiteral("移入时正常彩种Id = %1 的遗漏值").arg(m_pendingHoverId);
    connect(m_hoverPanel, &LotteryTicketLeaveOut::CloseLeaveOut, this, &LotteryTicketTree::CloseMoveLeaveOut);
    if (m_hoverPanel->showLeaveOut(&reply)) {
        m_hoverPanel->show();
    } else {
        // The panel was never shown and is not in the middle of emitting a signal, so it is
        // deleted directly instead of through ReleaseLater. PlaceHoverLeaveOut below accepts the
        // resulting null.
        disconnect(m_hoverPanel, nullptr, this, nullptr);
        delete m_hoverPanel;
        m_hoverPanel = nullptr;
    }
    PlaceHoverLeaveOut(m_hoverPanel, m_pendingHoverId);
}

void LotteryTicketTree::PlaceHoverLeaveOut(LotteryTicketLeaveOut *panel, int lotteryId)
{
    if (!panel)
        return;
    const QRect area = m_workArea ? m_workArea() : QRect();
    QRect row;
    if (QTreeWidgetItem *item = m_rows.value(lotteryId)) {
        const QRect local = visualItemRect(item);
        // visualItemRect is relative to the viewport, while the panel has no parent and is moved
        // in screen coordinates.
        row = QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
    } else {
        row = QRect(viewport()->mapToGlobal(QPoint(0, 0)), QSize(0, 0));
    }
    // Prefers the left side of the row with a gap of 25. With a panel 300 wide, a row starting at
    // 400 gives x = 75. A row starting at 200 gives -125, so the panel goes to the right: if that
    // row is 250 wide, right() is 449 and x becomes 464.
    int x = row.left() - panel->width() - 25;
    if (x < 0)
        x = row.right() + 15;
    int y = qMax(0, row.top());
    // Lifts a panel that would reach below the work area's height: row top 900, panel height 300
    // and area height 1040 give y = 740.
    if (y + panel->height() > area.height())
        y = area.height() - panel->height();
    panel->move(x, y);
}
