// The list row widget: its nine layouts, names and sizes, texts and elision,
// card editing with its byte limit, the hover rules by viewer and row, and
// the host's role menu with its confirmations, through a scripted runner.
#include "ui/cmylistwidgetitem.h"
#include "ui/ipromptrunner.h"

#include "BaseClass/utf8text.h"
#include "capturedlog.h"
#include "mymenu.h"
#include "mypushbutton.h"
#include "shownastext.h"
#include "window/markupbait.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

namespace {

/** Answers prompts with a chosen result and records the prompts and menus. */
class ScriptedRunner : public IPromptRunner
{
public:
    // The result ShowPrompt() returns: 1 stands for OK and 0 for Cancel, as the rows of
    // roleChangesAreConfirmed_data() use it.
    int answer = 1;
    QStringList prompts;
    QList<QStringList> menus;
    int ShowPrompt(const QString &title, const QString &text, int kind) override
    {
        // Recorded as "title|text|kind". The title and text are filled in together, then arg(kind)
        // takes the lowest marker left, so the texts themselves must not contain one such as "%1".
        prompts << QStringLiteral("%1|%2|%3").arg(title, text).arg(kind);
        return answer;
    }
    QAction *RunMenu(QMenu &menu, const QPoint &) override
    {
        QStringList texts;
        for (QAction *a : menu.actions())
            texts << a->text();
        menus << texts;
        // Null means that the user closed the menu without a choice. The runner never blocks, and
        // tests of a role change trigger the action directly instead.
        return nullptr;
    }
};

/** The layout as a text: widgets by object name, fixed spacings by width, "~" a stretch, [spacing|...] a
 * sub-layout. */
QString Shape(QLayout *layout)
{
    QStringList parts;
    for (int i = 0; i < layout->count(); ++i) {
        // An item is a widget, a sub-layout or a spacer. Hidden widgets are still items, so the
        // card edit and the hover buttons appear in the shape too. A sub-layout is written by
        // recursion: a role button and rank label 5 apart become "[5|pBtn,pLabRank]". Only a
        // spacer's horizontal side is read, as the rows are laid out from left to right.
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            parts << item->widget()->objectName();
        else if (item->layout())
            parts << QStringLiteral("[%1|%2]").arg(item->layout()->spacing()).arg(Shape(item->layout()));
        else if (QSpacerItem *spacer = item->spacerItem())
            parts << (spacer->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag
                          ? QStringLiteral("~")
                          : QString::number(spacer->sizeHint().width()));
    }
    return parts.join(QLatin1Char(','));
}

/** Fixed sizes of the named members: "name WxH" or "name W" (fixed width only). */
QStringList FixedSizes(const QWidget &row)
{
    QStringList out;
    // Direct children only, so the inner parts of a child widget do not get into the list.
    for (QWidget *w : row.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->objectName().isEmpty())
            continue;
        // A fixed size is one whose minimum equals its maximum. A widget left alone has a minimum
        // of 0 and a huge maximum and is not listed, and neither is one with only its height
        // fixed.
        const bool fixedW = w->minimumWidth() == w->maximumWidth();
        const bool fixedH = w->minimumHeight() == w->maximumHeight();
        if (fixedW && fixedH)
            out << QStringLiteral("%1 %2x%3")
                       .arg(w->objectName())
                       .arg(w->minimumWidth())
                       .arg(w->minimumHeight());
        else if (fixedW)
            out << QStringLiteral("%1 %2").arg(w->objectName()).arg(w->minimumWidth());
    }
    // The children come in the order of their creation. Sorting makes the result independent of
    // it, so the expected lists must be in alphabetical order.
    out.sort();
    return out;
}

/** A row of layout @p type on an item of its own list, with the item data of @p data. */
struct Row
{
    // Declared before the row, so it is built first and destroyed last.
    QListWidget list;
    // Created with the list as its parent, so the list deletes it.
    QListWidgetItem *item;
    CMyListWidgetItem row;
    ScriptedRunner runner;

    // The data is written last, after the row has been given its item. The row therefore has to
    // read it from the item when it needs it, and a test may change it later, as
    // managerLimitKeepsTheMenuClosed() does.
    explicit Row(int type, const QMap<int, QVariant> &data = {}) : item(new QListWidgetItem(&list)), row(type)
    {
        list.setItemWidget(item, &row);
        row.SetListItem(item);
        row.SetPromptRunner(&runner);
        for (auto it = data.constBegin(); it != data.constEnd(); ++it)
            item->setData(it.key(), it.value());
    }
    // Takes the row off its item while both still exist. After that the members go in reverse
    // order, the row before the list, since the row is a member here and not an object for the
    // list to delete.
    ~Row() { list.removeItemWidget(item); }
    template <typename T = QWidget> T *Child(const char *name) const
    {
        // Null if the layout has no such child or it is not a T, so callers must name a member the
        // layout has.
        return row.findChild<T *>(QLatin1String(name));
    }
    bool Shown(const char *name) const
    {
        QWidget *w = Child(name);
        // isVisibleTo() tells whether the child would be visible if the row were shown, so it also
        // works for rows that never appear on a screen. A child the layout lacks counts as not
        // shown.
        return w && w->isVisibleTo(&row);
    }
    void Enter()
    {
        // Sent straight to the row, so the result does not depend on where the real pointer is.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&row, &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&row, &leave);
    }
};

// The roles run 0 host, 1 manager, 2 member, 3 planner, 4 promoter and 5 visitor, as the data rows
// below name them. The row's user is 555, and the viewer gets the same id for an own row, else
// 100. One manager of at most five leaves room for a new one.
QMap<int, QVariant> Context(int rowRole, int viewerRole, bool own, int cardAllowed, bool mayRemove)
{
    return {{CMyListWidgetItem::kDataUserId, QStringLiteral("555")},
            {CMyListWidgetItem::kDataRole, rowRole},
            {CMyListWidgetItem::kDataViewerRole, viewerRole},
            {CMyListWidgetItem::kDataViewerId, own ? QStringLiteral("555") : QStringLiteral("100")},
            {CMyListWidgetItem::kDataCardAllowed, cardAllowed},
            {CMyListWidgetItem::kDataMayRemove, mayRemove},
            {CMyListWidgetItem::kDataManagerCount, 1},
            {CMyListWidgetItem::kDataManagerMax, 5},
            {CMyListWidgetItem::kDataDisplayName, QStringLiteral("老王")}};
}

} // namespace

Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(QListWidgetItem *)

class TestMyListWidgetItem : public QObject
{
    Q_OBJECT

private slots:
    // A signal spy stores the arguments as variants and looks up their type by name at run time,
    // so the pointer type has to be registered before the first spy is made.
    void initTestCase() { qRegisterMetaType<QListWidgetItem *>(); }

    void layouts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QStringList>("sizes");
        // The common start of layouts 0 and 6, which differ in the gap before the name: 29 and 40
        // replace %1. It ends in a comma because each layout appends its own tail, which begins
        // with the gap after the active degree.
        const QString member =
            "[5|pBtn,pLabRank],%1,pLabName,[0|pLineCard,pLabCard],pLabLevel,47,pLabActiveDegree,";
        QTest::newRow("0 member page")
            << 0 << member.arg(29) + "88,pLabLasetSpeekTime,10,[8|pAlterBtn,pLookBtn,pDelBtn],~"
            << QMargins(30, 0, 0, 0) << 0
            << QStringList{"pAlterBtn 13x13",     "pBtn 14x16",    "pDelBtn 13x13",
                           "pLabActiveDegree 55", "pLabCard 110",  "pLabLasetSpeekTime 60",
                           "pLabLevel 55",        "pLabName 110",  "pLabRank 25x12",
                           "pLineCard 110x20",    "pLookBtn 13x13"};
        QTest::newRow("1 manager team") << 1 << "pLabHeadPic,4,pLabName,4,pLabUserId,~,pLabUserType"
                                        << QMargins(12, 0, 10, 0) << 0 << QStringList();
        QTest::newRow("2") << 2 << "pBtn,4,pLabHeadPic,4,pLabName,4,pLabUserId,~" << QMargins(12, 0, 7, 0)
                           << 0 << QStringList{"pBtn 14x16"};
        QTest::newRow("3 invite tree")
            << 3 << "pLabHeadPic,pLabName" << QMargins(0, 0, 0, 0) << 6 << QStringList();
        QTest::newRow("4 invite selection") << 4 << "pLabHeadPic,pLabName,~,pDelBtn" << QMargins(14, 0, 10, 0)
                                            << 6 << QStringList{"pDelBtn 24x24"};
        QTest::newRow("5 home page") << 5 << "pLabHeadPic,pLabName" << QMargins(0, 0, 0, 0) << 0
                                     << QStringList();
        QTest::newRow("6 transfer page")
            << 6 << member.arg(40) + "40,pTransferRoomBtn,~" << QMargins(15, 0, 0, 0) << 0
            << QStringList{"pBtn 14x16",       "pLabActiveDegree 55",   "pLabCard 110",
                           "pLabLevel 55",     "pLabName 110",          "pLabRank 25x12",
                           "pLineCard 110x20", "pTransferRoomBtn 70x24"};
        QTest::newRow("7 mass list") << 7 << "pBtn,pLabHeadPic,pLabName,pLabUserId,~" << QMargins(12, 0, 0, 0)
                                     << 5 << QStringList{"pBtn 14x16"};
        QTest::newRow("8 mass selection")
            << 8 << "pBtn,pLabHeadPic,pLabName,pLabUserId,~,pDelBtn" << QMargins(12, 0, 9, 0) << 5
            << QStringList{"pBtn 14x16", "pDelBtn 24x24"};
    }
    void layouts()
    {
        QFETCH(int, type);
        QFETCH(QString, shape);
        QFETCH(QMargins, margins);
        QFETCH(int, spacing);
        QFETCH(QStringList, sizes);
        // Built without an item or a prompt runner: the layout follows from the type alone.
        CMyListWidgetItem row(type);
        QCOMPARE(Shape(row.MainLayout()), shape);
        QCOMPARE(row.MainLayout()->contentsMargins(), margins);
        QCOMPARE(row.MainLayout()->spacing(), spacing);
        QCOMPARE(FixedSizes(row), sizes);
        // Hidden until hovered or asked for: the card edit and every button but the role button.
        for (const char *name : {"pLineCard", "pAlterBtn", "pLookBtn", "pDelBtn", "pTransferRoomBtn"})
            if (QWidget *w = row.findChild<QWidget *>(QLatin1String(name)))
                QVERIFY2(w->isHidden(), name);
        // Layouts 0 to 6 show names as plain text, so markup in a name is not interpreted. Layouts
        // 7 and 8 keep the label's automatic format.
        if (auto *name = row.findChild<QLabel *>(QStringLiteral("pLabName")))
            QCOMPARE(name->textFormat(), type <= 6 ? Qt::PlainText : Qt::AutoText);
        // In layouts 7 and 8 the button can be used from the start. In 0, 2 and 6 it starts
        // disabled, and the member row enables it on hover for a host.
        if (QWidget *role = row.findChild<QWidget *>(QStringLiteral("pBtn")))
            QCOMPARE(role->isEnabled(), type >= 7);
        // The role actions belong to the member page alone; in the other layouts RoleAction()
        // returns null.
        QCOMPARE(row.RoleAction(0) != nullptr, type == 0);
    }

    void textsOfTheRow()
    {
        CMyListWidgetItem row(1);
        row.SetUserIdText(QStringLiteral("12345"), false);
        auto *id = row.findChild<QLabel *>(QStringLiteral("pLabUserId"));
        QCOMPARE(id->text(), QStringLiteral("(12345)"));
        QVERIFY(!id->isHidden());
        // Type 0 is spelled out as the host, while an ordinary member, type 2, gets an empty
        // label.
        row.SetUserTypeText(0);
        QCOMPARE(row.findChild<QLabel *>(QStringLiteral("pLabUserType"))->text(), QStringLiteral("群  主"));
        row.SetUserTypeText(2);
        QVERIFY(row.findChild<QLabel *>(QStringLiteral("pLabUserType"))->text().isEmpty());
        // Setters of members the layout lacks do nothing.
        row.SetCardText(QStringLiteral("名片"), 75);
        row.SetLevelText(QStringLiteral("3"));
        // Without a card edit the getter returns an empty text, which also shows that
        // SetCardText() above stored nothing.
        QVERIFY(row.GetCardEditText().isEmpty());
    }

    void namesAreElidedWithTheirToolTip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::addColumn<QString>("tip");
        const QString forty = QStringLiteral("一二三四五六七八九十").repeated(4);
        QTest::newRow("40 characters at 75") << forty << 75 << true << forty;
        // A width of 0 switches elision off: even forty characters stay whole, and no tool tip is
        // set.
        QTest::newRow("width 0: whole") << forty << 0 << false << QString();
        QTest::newRow("short") << QStringLiteral("老王") << 75 << false << QString();
        const QString markup = QStringLiteral("<b>老王</b>").repeated(5);
        QTest::newRow("markup") << markup << 75 << true << markup;
    }
    void namesAreElidedWithTheirToolTip()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, elided);
        QFETCH(QString, tip);
        CMyListWidgetItem row(1);
        // Adds two spaces before the name and one after. The checks expect the bare name, so the
        // setter has to trim it before it elides and before it sets the tool tip.
        row.SetNameText(QStringLiteral("  ") + name + QStringLiteral(" "), width);
        auto *label = row.findChild<QLabel *>(QStringLiteral("pLabName"));
        QCOMPARE(ShownText(label->toolTip()), tip); // what the tool tip shows, markup or not
        if (elided) {
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            // The shortened text has to fit the given width with its ellipsis included, measured
            // in the label's own font.
            QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= width);
        } else {
            QCOMPARE(label->text(), name);
        }
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Typing stops at the card's byte limit; a pasted card keeps its longest
    // whole-character prefix, and the cursor stays where it was.
    void cardEditKeepsFewerThan32Bytes()
    {
        Row r(0, Context(2, 0, false, 1, true));
        r.row.show();
        r.row.SetCardText(QStringLiteral("旧"), 75);
        r.row.BeginAlterCard();
        auto *edit = r.Child<QLineEdit>("pLineCard");
        QVERIFY(edit->isVisibleTo(&r.row));
        QVERIFY(!r.Shown("pLabCard"));
        edit->clear();
        // Each character takes three bytes, so ten make 30. The eleventh would make 33, over the
        // largest allowed size of 31, and is dropped.
        for (const QChar c : QStringLiteral("一二三四五六七八九十亿"))
            edit->insert(c); // one typed character at a time
        QCOMPARE(edit->text(), QStringLiteral("一二三四五六七八九十"));
        QCOMPARE(edit->text().toUtf8().size(), 30);
        QCOMPARE(edit->cursorPosition(), 10);

        // A pasted card of 40 bytes: one ASCII letter before 13 three-byte characters.
        const QString pasted = QStringLiteral("a") + QStringLiteral("一二三四五六七八九十亿兆京");
        QCOMPARE(pasted.toUtf8().size(), 40);
        r.row.SetCardText(pasted, 75);
        // The prefix uses the limit in full: one byte for the letter and ten characters of three
        // bytes are 31. The remaining three characters go whole, with none cut in its middle.
        QCOMPARE(edit->text(), QString::fromUtf8(Utf8Text::Prefix(pasted, 31)));
        QCOMPARE(edit->text().toUtf8().size(), 31);
        // Only the edit is cut. The label's tool tip keeps the full card of 40 bytes.
        QCOMPARE(r.Child<QLabel>("pLabCard")->toolTip(), pasted);

        // Typed in the middle: the end is cut, not the character before the cursor.
        edit->setText(QStringLiteral("一二三四五六七八九十"));
        edit->setCursorPosition(2);
        edit->insert(QStringLiteral("a"));
        edit->insert(QStringLiteral("b"));
        QCOMPARE(edit->text(), QStringLiteral("一二ab三四五六七八九"));
        QCOMPARE(edit->cursorPosition(), 4);
    }

    void endingTheEditEmitsOnlyAChangedCard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("emitted");
        // An emptied edit counts as no change: nothing is emitted and the old card comes back, so
        // a card cannot be cleared this way.
        QTest::newRow("emptied") << ""
                                 << "旧名片" << 0;
        QTest::newRow("unchanged") << "旧名片"
                                   << "旧名片" << 0;
        QTest::newRow("changed") << "新名片"
                                 << "新名片" << 1;
    }
    void endingTheEditEmitsOnlyAChangedCard()
    {
        QFETCH(QString, typed);
        QFETCH(QString, card);
        QFETCH(int, emitted);
        Row r(0, Context(2, 0, false, 1, true));
        // Sets the card that the edit is later compared with, so it has to come before
        // BeginAlterCard().
        r.row.SetCardText(QStringLiteral("旧名片"), 75);
        QSignalSpy ok(&r.row, &CMyListWidgetItem::AlterCardOkItemPrt);
        r.row.BeginAlterCard();
        r.Child<QLineEdit>("pLineCard")->setText(typed);
        r.Leave(); // leaving the row ends the edit
        QCOMPARE(ok.size(), emitted);
        if (emitted)
            QCOMPARE(ok.first().first().value<QListWidgetItem *>(), r.item);
        QCOMPARE(r.Child<QLabel>("pLabCard")->text(), card);
        // The edit's own text is checked as well: after an emptied edit it must hold the old card
        // again, ready for the next edit.
        QCOMPARE(r.row.GetCardEditText(), card);
        QVERIFY(r.Child<QLabel>("pLabCard")->isVisibleTo(&r.row));
        QVERIFY(!r.Child<QLineEdit>("pLineCard")->isVisibleTo(&r.row));
    }

    void hoverOfTheMemberRow_data()
    {
        QTest::addColumn<int>("viewerRole");
        QTest::addColumn<int>("rowRole");
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("cardAllowed");
        QTest::addColumn<bool>("mayRemove");
        QTest::addColumn<QString>("shown"); // alter, look, delete, role button enabled
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("tip");
        // An empty text cannot be a real style here, so it serves as a mark. The test then expects
        // RoleBtnStyle() of the row's role.
        const QString keep; // the row's own face stays
        const QString set = "#pBtn{border-image: url(:/image/PublicImage/set.png);}";
        // The letters follow these rules in the rows below. Altering needs the card flag, except
        // on the viewer's own row, and a member gets it on no other row. A host may delete others
        // whatever the remove flag says, while a manager or planner needs the flag. The role
        // button is enabled for a host on someone else's row, and it takes the "set" face only if
        // that row is an ordinary member's.
        QTest::newRow("host on member, card allowed") << 0 << 2 << false << 1 << false << "ALDR" << set << "";
        QTest::newRow("host on member, no card") << 0 << 2 << false << 0 << false << "-LDR" << set << "";
        QTest::newRow("host on manager") << 0 << 1 << false << 0 << false << "-LDR" << keep << "管理员";
        QTest::newRow("host on own row") << 0 << 0 << true << 0 << false << "AL--" << keep << "群主";
        // Managers are equals: the remove flag is set, yet delete stays hidden.
        QTest::newRow("manager on manager") << 1 << 1 << false << 1 << true << "AL--" << keep << "管理员";
        QTest::newRow("manager on member, may remove")
            << 1 << 2 << false << 1 << true << "ALD-" << keep << "";
        QTest::newRow("manager on member, may not") << 1 << 2 << false << 0 << false << "-L--" << keep << "";
        QTest::newRow("planner on member") << 3 << 2 << false << 1 << true << "ALD-" << keep << "";
        QTest::newRow("member on member") << 2 << 2 << false << 1 << true << "-L--" << keep << "";
        QTest::newRow("member on own row") << 2 << 2 << true << 0 << false << "AL--" << keep << "";
        // Both flags are set and still nothing is offered, so the viewer's role outweighs them.
        QTest::newRow("visitor") << 5 << 2 << false << 1 << true << "----" << keep << "";
    }
    void hoverOfTheMemberRow()
    {
        QFETCH(int, viewerRole);
        QFETCH(int, rowRole);
        QFETCH(bool, own);
        QFETCH(int, cardAllowed);
        QFETCH(bool, mayRemove);
        QFETCH(QString, shown);
        QFETCH(QString, face);
        QFETCH(QString, tip);
        Row r(0, Context(rowRole, viewerRole, own, cardAllowed, mayRemove));
        auto *role = r.Child<MyPushButton>("pBtn");
        // Gives the button its starting face, which the hover may replace and the leave has to
        // bring back.
        r.row.SetRoleBtnStyle(rowRole);
        r.Enter();
        // One letter for each button in a fixed order, with "-" for one not offered: "-L--" means
        // that only the look button is there. The last place is about being enabled, not about
        // being shown.
        const QString seen = QString(r.Shown("pAlterBtn") ? "A" : "-") + (r.Shown("pLookBtn") ? "L" : "-") +
                             (r.Shown("pDelBtn") ? "D" : "-") + (role->isEnabled() ? "R" : "-");
        QCOMPARE(seen, shown);
        const QString ownFace = CMyListWidgetItem::RoleBtnStyle(rowRole);
        QCOMPARE(role->styleSheet(), face.isEmpty() ? ownFace : face);
        QCOMPARE(role->toolTip(), tip);
        r.Leave();
        QVERIFY(!r.Shown("pAlterBtn") && !r.Shown("pLookBtn") && !r.Shown("pDelBtn"));
        QVERIFY(!role->isEnabled());
        // An ordinary member has no face to return to, so the "set" face shown to a host is
        // replaced by a plain borderless style. Other roles get their own face back.
        QCOMPARE(role->styleSheet(), rowRole == 2 ? QStringLiteral("#pBtn{border:0px;}") : ownFace);
    }

    void hoverOfOtherLayouts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("viewerRole");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("shown");
        // The delete button of layouts 4 and 8 does not follow the member page's rules: the viewer
        // here is an ordinary member and the remove flag is off, yet it appears.
        QTest::newRow("4 delete") << 4 << 2 << false << "pDelBtn" << true;
        QTest::newRow("8 delete") << 8 << 2 << false << "pDelBtn" << true;
        QTest::newRow("6 host on another") << 6 << 0 << false << "pTransferRoomBtn" << true;
        // The transfer button needs both conditions, a host as the viewer and another user's row.
        QTest::newRow("6 host on own row") << 6 << 0 << true << "pTransferRoomBtn" << false;
        QTest::newRow("6 manager on another") << 6 << 1 << false << "pTransferRoomBtn" << false;
    }
    void hoverOfOtherLayouts()
    {
        QFETCH(int, type);
        QFETCH(int, viewerRole);
        QFETCH(bool, own);
        QFETCH(QString, button);
        QFETCH(bool, shown);
        Row r(type, Context(2, viewerRole, own, 0, false));
        r.Enter();
        QCOMPARE(r.Shown(qPrintable(button)), shown);
        r.Leave();
        QVERIFY(!r.Shown(qPrintable(button)));
    }

    void roleMenuTextsFollowTheRowRole_data()
    {
        QTest::addColumn<int>("rowRole");
        QTest::addColumn<QStringList>("texts");
        // The role the row already has is offered for removal, the two others for setting.
        QTest::newRow("manager") << 1 << QStringList{"取消管理员", "设置计划员", "设置推广员"};
        QTest::newRow("member") << 2 << QStringList{"设置管理员", "设置计划员", "设置推广员"};
        QTest::newRow("planner") << 3 << QStringList{"设置管理员", "取消计划员", "设置推广员"};
        QTest::newRow("promoter") << 4 << QStringList{"设置管理员", "设置计划员", "取消推广员"};
        // None of the three roles fits a host's row, so the actions keep the texts they were
        // created with.
        QTest::newRow("host: first texts") << 0 << QStringList{"管理员", "计划员", "推广员"};
    }
    void roleMenuTextsFollowTheRowRole()
    {
        QFETCH(int, rowRole);
        QFETCH(QStringList, texts);
        Row r(0, Context(rowRole, 0, false, 0, false));
        // The button is disabled until the hover, and a disabled button ignores the click, so
        // Enter() has to come first.
        r.Enter();
        QTest::mouseClick(r.Child<QPushButton>("pBtn"), Qt::LeftButton);
        QCOMPARE(r.runner.menus, QList<QStringList>{texts});
        QCOMPARE(r.row.RoleMenu()->objectName(), QStringLiteral("tmpMenu"));
        QCOMPARE(r.row.RoleMenu()->size(), QSize(78, 64));
        // The runner closes the menu without a choice, so nothing may be asked.
        QVERIFY(r.runner.prompts.isEmpty());
    }

    void roleChangesAreConfirmed_data()
    {
        QTest::addColumn<int>("rowRole");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("requested"); // -1: nothing emitted
        // Cancelling a role asks for 2, the ordinary member, whichever role is cancelled.
        QTest::newRow("cancel planner, OK") << 3 << 1 << 1 << "提示|您确定取消老王计划员权限!|0" << 2;
        QTest::newRow("cancel planner, Cancel") << 3 << 1 << 0 << "提示|您确定取消老王计划员权限!|0" << -1;
        QTest::newRow("member to manager") << 2 << 0 << 1 << "提示|您确定将老王设置为管理员!|0" << 1;
        // Goes from one role straight to the next with a single prompt. The actions 0, 1 and 2
        // stand for the roles 1, 3 and 4, so action 2 requests 4.
        QTest::newRow("planner to promoter") << 3 << 2 << 1 << "提示|您确定将老王设置为推广员!|0" << 4;
    }
    void roleChangesAreConfirmed()
    {
        QFETCH(int, rowRole);
        QFETCH(int, action);
        QFETCH(int, answer);
        QFETCH(QString, prompt);
        QFETCH(int, requested);
        Row r(0, Context(rowRole, 0, false, 0, false));
        r.runner.answer = answer;
        QList<QVariant> atEmit;
        // Reads the item inside the slot, which runs during the emit. A look at the item
        // afterwards could not tell whether the role was written before the signal or after it.
        connect(&r.row, &CMyListWidgetItem::CurSelItemPrt, this, [&atEmit](QListWidgetItem *item) {
            atEmit << item->data(CMyListWidgetItem::kDataRequestedRole);
        });
        r.row.RoleAction(action)->trigger();
        QCOMPARE(r.runner.prompts, QStringList{prompt});
        if (requested < 0) {
            QVERIFY(atEmit.isEmpty());
            // An invalid variant means that the value was never written. A refused change must not
            // leave a request behind on the item.
            QVERIFY(!r.item->data(CMyListWidgetItem::kDataRequestedRole).isValid());
        } else {
            QCOMPARE(atEmit, QList<QVariant>{requested}); // written before the signal
        }
        // Even after OK the row only asks for the new role and leaves the current one as it was.
        QCOMPARE(r.item->data(CMyListWidgetItem::kDataRole).toInt(), rowRole); // the owner changes it
    }

    void managerLimitKeepsTheMenuClosed()
    {
        QMap<int, QVariant> data = Context(2, 0, false, 0, false);
        // Equal to the maximum of 5 that Context() sets, so the limit already applies when it is
        // reached, not only when it is passed.
        data[CMyListWidgetItem::kDataManagerCount] = 5;
        Row r(0, data);
        r.row.ShowMasterMenu();
        QCOMPARE(r.runner.prompts, QStringList{"提示|管理员已达到最大人数！|5"});
        QVERIFY(r.runner.menus.isEmpty());
        // No menu exists at all, so the limit is checked before one is built.
        QVERIFY(!r.row.RoleMenu());
        // A manager's row still opens it: the limit is about making new managers.
        r.item->setData(CMyListWidgetItem::kDataRole, 1);
        r.row.ShowMasterMenu();
        QCOMPARE(r.runner.menus.size(), 1);
        // Still the one prompt from the first call; the second call added none.
        QCOMPARE(r.runner.prompts.size(), 1);
    }

    // Names are shown as written, in the prompt the program shows and in the name's tool tip.
    void namesAreShownLiterally_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry");
        QTest::newRow("picture") << QStringLiteral("<img src=x>");
        QTest::newRow("entity") << QStringLiteral("Tom &lt; Jerry");
    }
    void namesAreShownLiterally()
    {
        QFETCH(QString, name);
        QMap<int, QVariant> data = Context(2, 0, false, 0, false);
        data[CMyListWidgetItem::kDataDisplayName] = name;
        Row r(0, data);
        // Triggers the action without opening the menu. The row is a member's, so action 0 asks
        // about making the user a manager, and the prompt contains the name.
        r.row.RoleAction(0)->trigger();
        QCOMPARE(r.runner.prompts.size(), 1);
        // Splits the record of ScriptedRunner back into title, text and kind. This works because
        // none of the names contains a "|".
        const QStringList prompt = r.runner.prompts.first().split(QLatin1Char('|'));
        QCOMPARE(ShownPrompt(prompt.value(0), prompt.value(1), prompt.value(2).toInt()),
                 QStringLiteral("您确定将%1设置为管理员!").arg(name));
        // A name too wide for its label shows whole in the label's tool tip.
        const QString wide = QStringLiteral("一个很长很长很长的名字") + name;
        r.row.SetNameText(wide, 60);
        QLabel *label = r.Child<QLabel>("pLabName");
        QVERIFY(label->text() != wide);
        QCOMPARE(ShownToolTip(*label), wide);
    }

    void withoutAnItemRoleActionsEmitNothing()
    {
        // SetListItem() is deliberately not called, so the actions find no item to write the role
        // to.
        CMyListWidgetItem row(0);
        ScriptedRunner runner;
        row.SetPromptRunner(&runner);
        QSignalSpy selected(&row, &CMyListWidgetItem::CurSelItemPrt);
        // Has to exist before the actions are triggered, since it collects what is logged from
        // here on.
        CapturedLog::Scope log;
        for (int i = 0; i < 3; ++i)
            row.RoleAction(i)->trigger();
        // The direct calls have to hold back in the same way as the menu's actions: no signal, no
        // prompt and no menu.
        row.ChangeCurUserLimitToGeneraler();
        row.ShowMasterMenu();
        QCOMPARE(selected.size(), 0);
        QVERIFY(runner.prompts.isEmpty() && runner.menus.isEmpty());
        QVERIFY(log.Contains(QStringLiteral("a role change without a list item is ignored")));
    }

    void buttonsEmitTheirSignalsWithTheItem()
    {
        // A host looking at a member whose card may be altered, the one case in
        // hoverOfTheMemberRow_data() that shows all three buttons at once.
        Row r(0, Context(2, 0, false, 1, true));
        QSignalSpy alter(&r.row, &CMyListWidgetItem::AlterCardSelItemPrt);
        QSignalSpy look(&r.row, &CMyListWidgetItem::LookInfoSelItemPrt);
        QSignalSpy del(&r.row, &CMyListWidgetItem::DelUserSelItemPrt);
        // The buttons are hidden until the pointer is over the row.
        r.Enter();
        QTest::mouseClick(r.Child<QPushButton>("pAlterBtn"), Qt::LeftButton);
        QTest::mouseClick(r.Child<QPushButton>("pLookBtn"), Qt::LeftButton);
        QTest::mouseClick(r.Child<QPushButton>("pDelBtn"), Qt::LeftButton);
        QCOMPARE(alter.size() + look.size() + del.size(), 3);
        QCOMPARE(del.first().first().value<QListWidgetItem *>(), r.item);

        // Layout 4 uses the same button name but another signal: its delete button emits
        // CurSelItemPrt, not DelUserSelItemPrt. The item carries no data here, so neither the
        // button nor the signal depends on any.
        Row invite(4);
        QSignalSpy selected(&invite.row, &CMyListWidgetItem::CurSelItemPrt);
        invite.Enter();
        QTest::mouseClick(invite.Child<QPushButton>("pDelBtn"), Qt::LeftButton);
        QCOMPARE(selected.size(), 1);
    }
};

QTEST_MAIN(TestMyListWidgetItem)
#include "tst_cmylistwidgetitem.moc"
