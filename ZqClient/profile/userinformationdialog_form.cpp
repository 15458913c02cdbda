// The profile window's form: the header, the title tab and the three pages
// (view, edit, room card) with their fixed sizes and texts.
#include "userinformationdialogui.h"

#include "userinformationdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kDefault = -1; // a margin the style decides

template <class Layout> Layout *MakeLayout(const char *name, int spacing, int l, int t, int r, int b)
{
    auto *layout = new Layout();
    layout->setObjectName(QString::fromLatin1(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    layout->setContentsMargins(l, t, r, b);
    return layout;
}

QHBoxLayout *Row(const char *name, int l = kDefault, int t = kDefault, int r = kDefault, int b = kDefault,
                 int spacing = 0)
{
    return MakeLayout<QHBoxLayout>(name, spacing, l, t, r, b);
}

template <class W> W *Make(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void Fixed(QWidget *w, int width, int height)
{
    w->setMinimumSize(width, height);
    w->setMaximumSize(width, height);
}

void Height(QWidget *w, int height)
{
    w->setMinimumHeight(height);
    w->setMaximumHeight(height);
}

void Width(QWidget *w, int width)
{
    w->setMinimumWidth(width);
    w->setMaximumWidth(width);
}

QSpacerItem *Spacer(int w = 40, int h = 20)
{
    return new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Read-only value labels: selectable by mouse, no context menu. Their
// values come from the server and are shown as plain text.
QLabel *ValueLabel(QWidget *parent, const char *name)
{
    auto *label = Make<QLabel>(parent, name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    return label;
}

QLabel *CaptionLabel(QWidget *parent, const char *name, int width)
{
    auto *label = Make<QLabel>(parent, name);
    Width(label, width);
    return label;
}

void YaHei(QWidget *w)
{
    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setBold(false);
    font.setWeight(QFont::Normal);
    w->setFont(font);
}

QComboBox *ListBox(QWidget *parent, const char *name, int width, int height)
{
    auto *box = Make<QComboBox>(parent, name);
    Fixed(box, width, height);
    return box;
}

} // namespace

void Ui_UserInformationDialog::setupUi(UserInformationDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("UserInformationDialog"));
    dialog->setWindowModality(Qt::NonModal);
    dialog->setEnabled(true);
    dialog->resize(641, 739);
    dialog->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    verticalLayout_8 = MakeLayout<QVBoxLayout>("verticalLayout_8", 0, 0, 0, 0, 0);
    dialog->setLayout(verticalLayout_8);
    SetupHeader(dialog);

    stackedWidget = Make<QStackedWidget>(dialog, "stackedWidget");
    SetupViewPage();
    SetupEditPage();
    SetupCardPage();
    verticalLayout_8->addWidget(stackedWidget);

    QWidget::setTabOrder(labTextSig, pushButtonClose_2);
    QWidget::setTabOrder(pushButtonClose_2, pushButtonSave);
    QWidget::setTabOrder(pushButtonSave, pushButtonClose);
    QWidget::setTabOrder(pushButtonClose, comboBoxSex);
    QWidget::setTabOrder(comboBoxSex, lineEditPhone);
    QWidget::setTabOrder(lineEditPhone, pushButtonTel);
    QWidget::setTabOrder(pushButtonTel, lineEditEmil);
    QWidget::setTabOrder(lineEditEmil, pushButtonEmailbox);
    QWidget::setTabOrder(pushButtonEmailbox, radioButtonAll);
    QWidget::setTabOrder(radioButtonAll, radioButtonFriend);
    QWidget::setTabOrder(radioButtonFriend, radioButtonSecrecy);
    QWidget::setTabOrder(radioButtonSecrecy, btnEdit);

    retranslateUi(dialog);
    stackedWidget->setCurrentIndex(1);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_UserInformationDialog::SetupHeader(UserInformationDialog *dialog)
{
    widget = Make<QWidget>(dialog, "widget");
    Height(widget, 114);
    verticalLayout_7 = MakeLayout<QVBoxLayout>("verticalLayout_7", 0, 0, 0, 0, 0);
    widget->setLayout(verticalLayout_7);

    horizontalLayout_16 = Row("horizontalLayout_16", 10, 0, 0, 0);
    horizontalLayout_16->addItem(Spacer(40, 22));
    btnMin = Make<QPushButton>(widget, "btnMin");
    Fixed(btnMin, 31, 32);
    horizontalLayout_16->addWidget(btnMin, 0, Qt::AlignTop);
    pushButtonClose_2 = Make<QPushButton>(widget, "pushButtonClose_2");
    pushButtonClose_2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Fixed(pushButtonClose_2, 31, 32);
    horizontalLayout_16->addWidget(pushButtonClose_2, 0, Qt::AlignTop);
    verticalLayout_7->addLayout(horizontalLayout_16);

    hHeadPicLay = Row("hHeadPicLay", 24, 0, kDefault, 0);
    frame = Make<QFrame>(widget, "frame");
    Fixed(frame, 65, 77);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    lablePic = Make<QLabel>(frame, "lablePic");
    lablePic->setGeometry(0, 0, 60, 60);
    Fixed(lablePic, 60, 60);
    hHeadPicLay->addWidget(frame);

    verticalLayout = MakeLayout<QVBoxLayout>("verticalLayout", 0, 16, 0, kDefault, 0);
    hNameAndIdLay = Row("hNameAndIdLay", kDefault, 0, kDefault, 6, 4);
    labelAliasTop = ValueLabel(widget, "labelAliasTop");
    Height(labelAliasTop, 25);
    labelAliasTop->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    hNameAndIdLay->addWidget(labelAliasTop, 0, Qt::AlignTop);
    labID = ValueLabel(widget, "labID");
    labID->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    labID->setMargin(0);
    hNameAndIdLay->addWidget(labID);
    hNameAndIdLay->addItem(Spacer(40, 7));
    verticalLayout->addLayout(hNameAndIdLay);
    labelLautographTop = ValueLabel(widget, "labelLautographTop");
    verticalLayout->addWidget(labelLautographTop);
    horizontalLayout_2 = Row("horizontalLayout_2", kDefault, 6, kDefault, kDefault, 10);
    labelLVIcon = Make<QLabel>(widget, "labelLVIcon");
    Fixed(labelLVIcon, 16, 13);
    horizontalLayout_2->addWidget(labelLVIcon);
    labelVip = Make<QLabel>(widget, "labelVip");
    Height(labelVip, 18);
    labelVip->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(labelVip);
    horizontalLayout_2->addItem(Spacer());
    verticalLayout->addLayout(horizontalLayout_2);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    hHeadPicLay->addLayout(verticalLayout);
    hHeadPicLay->addItem(Spacer());
    verticalLayout_7->addLayout(hHeadPicLay);
    verticalLayout_8->addWidget(widget);

    hTitleLay = Row("hTitleLay");
    widgetTitle = Make<QWidget>(dialog, "widgetTitle");
    Height(widgetTitle, 30);
    hFrameLay = Row("hFrameLay", 0, 0, 0, 0);
    widgetTitle->setLayout(hFrameLay);
    widTitle = Make<QWidget>(widgetTitle, "widTitle");
    Height(widTitle, 30);
    widTitle->setMaximumWidth(82);
    verticalLayout_4 = MakeLayout<QVBoxLayout>("verticalLayout_4", 0, 0, 0, 0, 0);
    widTitle->setLayout(verticalLayout_4);
    labTitle = Make<QLabel>(widTitle, "labTitle");
    Fixed(labTitle, 82, 20);
    labTitle->setLineWidth(0);
    labTitle->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    verticalLayout_4->addWidget(labTitle);
    widget_2 = Make<QWidget>(widTitle, "widget_2");
    Fixed(widget_2, 82, 10);
    verticalLayout_9 = MakeLayout<QVBoxLayout>("verticalLayout_9", 0, kDefault, 5, kDefault, kDefault);
    widget_2->setLayout(verticalLayout_9);
    hTranLay = Row("hTranLay");
    labelTriangle = Make<QLabel>(widget_2, "labelTriangle");
    labelTriangle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Fixed(labelTriangle, 15, 7);
    hTranLay->addWidget(labelTriangle);
    verticalLayout_9->addLayout(hTranLay);
    verticalLayout_4->addWidget(widget_2);
    hFrameLay->addWidget(widTitle);
    hFrameLay->addItem(Spacer(381, 21));
    hTitleLay->addWidget(widgetTitle);
    verticalLayout_8->addLayout(hTitleLay);
}

void Ui_UserInformationDialog::SetupViewPage()
{
    showPage = Make<QWidget>(nullptr, "showPage");
    verticalLayout_5 = MakeLayout<QVBoxLayout>("verticalLayout_5", 0, 0, 0, 0, 0);
    showPage->setLayout(verticalLayout_5);

    hBtnLayII = Row("hBtnLayII", kDefault, 0, 25, 0);
    hBtnLayII->addItem(Spacer());
    hBtnLayII->addItem(new QSpacerItem(20, 21, QSizePolicy::Minimum, QSizePolicy::Fixed));
    btnEdit = Make<QPushButton>(showPage, "btnEdit");
    btnEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Fixed(btnEdit, 70, 27);
    hBtnLayII->addWidget(btnEdit, 0, Qt::AlignTop);
    verticalLayout_5->addLayout(hBtnLayII);

    hAccLay = Row("hAccLay", 12);
    labAccount = CaptionLabel(showPage, "labAccount", 65);
    labAccount->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    hAccLay->addWidget(labAccount);
    lanTextAcc = ValueLabel(showPage, "lanTextAcc");
    lanTextAcc->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    hAccLay->addWidget(lanTextAcc);
    hAccLay->addItem(Spacer(40, 1));
    verticalLayout_5->addLayout(hAccLay);

    hSigLay = Row("hSigLay", 0);
    labSignal = Make<QLabel>(showPage, "labSignal");
    Fixed(labSignal, 65, 25);
    labSignal->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    hSigLay->addWidget(labSignal, 0, Qt::AlignTop);
    labTextSig = Make<QTextBrowser>(showPage, "labTextSig");
    labTextSig->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Height(labTextSig, 30);
    labTextSig->setFrameShape(QFrame::NoFrame);
    labTextSig->setFocusPolicy(Qt::ClickFocus);
    labTextSig->setMouseTracking(false);
    labTextSig->setContextMenuPolicy(Qt::NoContextMenu);
    labTextSig->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                        Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    hSigLay->addWidget(labTextSig, 0, Qt::AlignVCenter);
    verticalLayout_5->addLayout(hSigLay);

    baseInfo = Make<QLabel>(showPage, "baseInfo");
    Height(baseInfo, 17);
    baseInfo->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    verticalLayout_5->addWidget(baseInfo);

    hLay = Row("hLay", 0);
    hNameLay = Row("hNameLay", 0);
    labName = CaptionLabel(showPage, "labName", 65);
    hNameLay->addWidget(labName);
    labTextName = ValueLabel(showPage, "labTextName");
    Width(labTextName, 80);
    hNameLay->addWidget(labTextName);
    hLay->addLayout(hNameLay);
    hNickLay = Row("hNickLay");
    labNick = CaptionLabel(showPage, "labNick", 65);
    hNickLay->addWidget(labNick);
    lanTextNick = ValueLabel(showPage, "lanTextNick");
    hNickLay->addWidget(lanTextNick);
    hNickLay->addItem(Spacer());
    hLay->addLayout(hNickLay);
    verticalLayout_5->addLayout(hLay);

    hLayI = Row("hLayI", 0);
    hSexLay = Row("hSexLay");
    labSex = CaptionLabel(showPage, "labSex", 65);
    hSexLay->addWidget(labSex);
    labTextSex = ValueLabel(showPage, "labTextSex");
    Width(labTextSex, 80);
    hSexLay->addWidget(labTextSex);
    hLayI->addLayout(hSexLay);
    hAgeLay = Row("hAgeLay");
    labAge = CaptionLabel(showPage, "labAge", 65);
    hAgeLay->addWidget(labAge);
    labTextAge = ValueLabel(showPage, "labTextAge");
    hAgeLay->addWidget(labTextAge);
    hAgeLay->addItem(Spacer());
    hLayI->addLayout(hAgeLay);
    verticalLayout_5->addLayout(hLayI);

    struct Pair
    {
        QHBoxLayout *&row;
        const char *rowName;
        QLabel *&caption;
        const char *captionName;
        QLabel *&value;
        const char *valueName;
    };
    auto addPair = [this](const Pair &p) {
        p.row = Row(p.rowName, 0);
        p.caption = CaptionLabel(showPage, p.captionName, 65);
        p.row->addWidget(p.caption);
        p.value = ValueLabel(showPage, p.valueName);
        p.row->addWidget(p.value);
        p.row->addItem(Spacer());
        verticalLayout_5->addLayout(p.row);
    };
    addPair({hBriLay, "hBriLay", labbrid, "labbrid", labTextBrid, "labTextBrid"});
    addPair({hWorkLay, "hWorkLay", labWork, "labWork", labTextWork, "labTextWork"});
    labComm = Make<QLabel>(showPage, "labComm");
    Height(labComm, 17);
    verticalLayout_5->addWidget(labComm);
    addPair({hPhoneLay, "hPhoneLay", labPhone, "labPhone", labTextPhone, "labTextPhone"});
    addPair({hTelLay, "hTelLay", labTel, "labTel", labTextTel, "labTextTel"});
    addPair({hEmailLay, "hEmailLay", labEmail, "labEmail", labTextEmail, "labTextEmail"});
    labTextEmail->setTextFormat(Qt::PlainText);
    addPair({hAddrLay, "hAddrLay", labAddr, "labAddr", labTextAddr, "labTextAddr"});
    labTextAddr->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout_5->addItem(new QSpacerItem(20, 150, QSizePolicy::Minimum, QSizePolicy::Expanding));
    stackedWidget->addWidget(showPage);
}

void Ui_UserInformationDialog::SetupEditPage()
{
    editpage = Make<QWidget>(nullptr, "editpage");
    verticalLayout_2 = MakeLayout<QVBoxLayout>("verticalLayout_2", 0, 0, 0, 0, 0);
    editpage->setLayout(verticalLayout_2);

    hBtnLay = Row("hBtnLay", kDefault, kDefault, 23, kDefault, 22);
    hBtnLay->addItem(Spacer(10, 20));
    pushButtonSave = Make<QPushButton>(editpage, "pushButtonSave");
    Fixed(pushButtonSave, 70, 27);
    hBtnLay->addWidget(pushButtonSave);
    pushButtonClose = Make<QPushButton>(editpage, "pushButtonClose");
    Fixed(pushButtonClose, 70, 27);
    hBtnLay->addWidget(pushButtonClose);
    verticalLayout_2->addLayout(hBtnLay);

    vContentLay = MakeLayout<QVBoxLayout>("vContentLay", 0, 0, 0, 0, 0);
    auto caption = [this](const char *name, int w, int h) {
        auto *label = Make<QLabel>(editpage, name);
        Fixed(label, w, h);
        return label;
    };
    auto lineEdit = [this](const char *name, int w) {
        auto *edit = Make<QLineEdit>(editpage, name);
        Fixed(edit, w, 24);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        return edit;
    };
    auto grid = [](const char *name) {
        return MakeLayout<QGridLayout>(name, 0, kDefault, kDefault, kDefault, kDefault);
    };

    hAccLay_I = Row("hAccLay_I", kDefault, 10, kDefault, 0);
    labelNumber = caption("labelNumber", 62, 25);
    labelNumber->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    hAccLay_I->addWidget(labelNumber);
    labelCode = ValueLabel(editpage, "labelCode");
    labelCode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    labelCode->setMinimumSize(130, 25);
    labelCode->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    hAccLay_I->addWidget(labelCode);
    hAccLay_I->addItem(Spacer());
    vContentLay->addLayout(hAccLay_I);

    hSigLay_I = Row("hSigLay_I", kDefault, 0, kDefault, 0);
    labeLautograph = caption("labeLautograph", 60, 25);
    labeLautograph->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    hSigLay_I->addWidget(labeLautograph);
    gSigLay = grid("gSigLay");
    textEditAutograph = Make<QTextEdit>(editpage, "textEditAutograph");
    Height(textEditAutograph, 48);
    textEditAutograph->setContextMenuPolicy(Qt::NoContextMenu);
    gSigLay->addWidget(textEditAutograph, 0, 0);
    hSigLay_I->addLayout(gSigLay);
    vContentLay->addLayout(hSigLay_I);

    hNameLay_I = Row("hNameLay_I", kDefault, 1, kDefault, 0);
    labelName = caption("labelName", 62, 25);
    hNameLay_I->addWidget(labelName);
    gNameLay = grid("gNameLay");
    lineEditName = lineEdit("lineEditName", 111);
    gNameLay->addWidget(lineEditName, 0, 0);
    hNameLay_I->addLayout(gNameLay);
    hNameLay_I->addItem(Spacer());
    labelAlias = caption("labelAlias", 60, 25);
    hNameLay_I->addWidget(labelAlias);
    gAliLay = grid("gAliLay");
    lineEditAlias = lineEdit("lineEditAlias", 111);
    gAliLay->addWidget(lineEditAlias, 0, 0);
    hNameLay_I->addLayout(gAliLay);
    vContentLay->addLayout(hNameLay_I);

    hSexLay_I = Row("hSexLay_I", kDefault, 0, kDefault, 0);
    labelSex = caption("labelSex", 62, 25);
    hSexLay_I->addWidget(labelSex);
    comboBoxSex = ListBox(editpage, "comboBoxSex", 111, 24);
    comboBoxSex->setAutoFillBackground(true);
    hSexLay_I->addWidget(comboBoxSex);
    hSexLay_I->addItem(Spacer());
    labelBrithday = caption("labelBrithday", 60, 25);
    hSexLay_I->addWidget(labelBrithday);
    widgetShowOrHideBirth = Make<QWidget>(editpage, "widgetShowOrHideBirth");
    Fixed(widgetShowOrHideBirth, 113, 26);
    gridLayoutBirth = MakeLayout<QGridLayout>("gridLayoutBirth", 0, 0, 0, 0, 0);
    widgetShowOrHideBirth->setLayout(gridLayoutBirth);
    lineEditBrid = Make<QPushButton>(widgetShowOrHideBirth, "lineEditBrid");
    lineEditBrid->setFlat(true);
    Fixed(lineEditBrid, 111, 24);
    gridLayoutBirth->addWidget(lineEditBrid, 0, 0);
    labelbirthday = Make<QLabel>(widgetShowOrHideBirth, "labelbirthday");
    Fixed(labelbirthday, 111, 24);
    gridLayoutBirth->addWidget(labelbirthday, 0, 0); // under the flat button, as the address
    hSexLay_I->addWidget(widgetShowOrHideBirth);
    vContentLay->addLayout(hSexLay_I);

    hBriLay_I = Row("hBriLay_I", kDefault, 0, kDefault, 8);
    label = Make<QLabel>(editpage, "label");
    label->setMinimumSize(60, 25);
    hBriLay_I->addWidget(label);
    comboBox = ListBox(editpage, "comboBox", 111, 24);
    hBriLay_I->addWidget(comboBox);
    hBriLay_I->addItem(Spacer());
    vContentLay->addLayout(hBriLay_I);

    QFont linkFont;
    linkFont.setFamily(QStringLiteral("微软雅黑"));
    linkFont.setPointSize(9);
    linkFont.setBold(false);
    linkFont.setItalic(false);
    linkFont.setUnderline(true);
    auto linkButton = [this, &linkFont](const char *name) {
        auto *button = Make<QPushButton>(editpage, name);
        button->setMinimumHeight(26);
        button->setFont(linkFont);
        return button;
    };

    hPhoneLay_I = Row("hPhoneLay_I", kDefault, 0, kDefault, 0);
    labelTel_2 = caption("labelTel_2", 62, 25);
    hPhoneLay_I->addWidget(labelTel_2);
    lineEditPhone = lineEdit("lineEditPhone", 111);
    lineEditPhone->setFrame(false);
    hPhoneLay_I->addWidget(lineEditPhone);
    hPhoneLay_I->addItem(Spacer());
    pushButtonTel = linkButton("pushButtonTel");
    hPhoneLay_I->addWidget(pushButtonTel);
    hPhoneLay_I->addItem(Spacer());
    label_3 = caption("label_3", 60, 25);
    hPhoneLay_I->addWidget(label_3);
    lineEditTel = lineEdit("lineEditTel", 111);
    hPhoneLay_I->addWidget(lineEditTel);
    vContentLay->addLayout(hPhoneLay_I);

    hEmaiLay_I = Row("hEmaiLay_I", kDefault, 0, kDefault, 0);
    labelMailbox = caption("labelMailbox", 62, 25);
    hEmaiLay_I->addWidget(labelMailbox);
    lineEditEmil = lineEdit("lineEditEmil", 322);
    lineEditEmil->setFrame(false);
    hEmaiLay_I->addWidget(lineEditEmil);
    hEmaiLay_I->addItem(Spacer());
    pushButtonEmailbox = linkButton("pushButtonEmailbox");
    hEmaiLay_I->addWidget(pushButtonEmailbox);
    vContentLay->addLayout(hEmaiLay_I);

    hCityLay = Row("hCityLay");
    label_2 = Make<QLabel>(editpage, "label_2");
    hCityLay->addWidget(label_2);
    widgetBtnShowOrHideAddress = Make<QWidget>(editpage, "widgetBtnShowOrHideAddress");
    Fixed(widgetBtnShowOrHideAddress, 322, 26);
    gridLayout = MakeLayout<QGridLayout>("gridLayout", 0, 0, 0, 0, 0);
    widgetBtnShowOrHideAddress->setLayout(gridLayout);
    labelAddress = Make<QLabel>(widgetBtnShowOrHideAddress, "labelAddress");
    labelAddress->setTextFormat(Qt::PlainText);
    Fixed(labelAddress, 320, 24);
    gridLayout->addWidget(labelAddress, 0, 0);
    lineEditAddress = Make<QPushButton>(widgetBtnShowOrHideAddress, "lineEditAddress");
    lineEditAddress->setFlat(true);
    Fixed(lineEditAddress, 320, 24);
    gridLayout->addWidget(lineEditAddress, 0, 1);
    hCityLay->addWidget(widgetBtnShowOrHideAddress);
    vContentLay->addLayout(hCityLay);

    hConuLay = Row("hConuLay", kDefault, 0);
    widgetAdress = Make<QWidget>(editpage, "widgetAdress");
    Fixed(widgetAdress, 280, 66);
    verticalLayout_6 = MakeLayout<QVBoxLayout>("verticalLayout_6", 0, 0, 0, 0, 0);
    widgetAdress->setLayout(verticalLayout_6);
    horizontalLayout_9 = Row("horizontalLayout_9", 11, kDefault, kDefault, kDefault, 10);
    comboBoxProvince = ListBox(widgetAdress, "comboBoxProvince", 110, 25);
    horizontalLayout_9->addWidget(comboBoxProvince);
    comboBoxCity = ListBox(widgetAdress, "comboBoxCity", 110, 25);
    horizontalLayout_9->addWidget(comboBoxCity);
    horizontalLayout_9->addItem(Spacer());
    verticalLayout_6->addLayout(horizontalLayout_9);
    horizontalLayout_10 = Row("horizontalLayout_10", 11, kDefault, kDefault, kDefault, 10);
    comboBoxCounty = ListBox(widgetAdress, "comboBoxCounty", 110, 25);
    horizontalLayout_10->addWidget(comboBoxCounty);
    horizontalLayout_10->addItem(Spacer());
    verticalLayout_6->addLayout(horizontalLayout_10);
    hConuLay->addWidget(widgetAdress);
    vContentLay->addLayout(hConuLay);
    verticalLayout_2->addLayout(vContentLay);

    bottomFrame = Make<QFrame>(editpage, "bottomFrame");
    Height(bottomFrame, 60);
    bottomFrame->setMaximumWidth(440);
    bottomFrame->setFrameShape(QFrame::NoFrame);
    bottomFrame->setLineWidth(0);
    horizontalLayout_7 = Row("horizontalLayout_7", 21, 0, 0, 0, 14);
    bottomFrame->setLayout(horizontalLayout_7);
    labelAllow = Make<QLabel>(bottomFrame, "labelAllow");
    horizontalLayout_7->addWidget(labelAllow);
    radioButtonAll = Make<QRadioButton>(bottomFrame, "radioButtonAll");
    horizontalLayout_7->addWidget(radioButtonAll);
    radioButtonFriend = Make<QRadioButton>(bottomFrame, "radioButtonFriend");
    horizontalLayout_7->addWidget(radioButtonFriend);
    radioButtonSecrecy = Make<QRadioButton>(bottomFrame, "radioButtonSecrecy");
    horizontalLayout_7->addWidget(radioButtonSecrecy);
    horizontalLayout_7->addItem(Spacer(150, 13));
    verticalLayout_2->addWidget(bottomFrame);
    verticalLayout_2->addItem(new QSpacerItem(20, 171, QSizePolicy::Minimum, QSizePolicy::Expanding));

    for (QWidget *w : std::initializer_list<QWidget *>{
             labelNumber, labelCode, labeLautograph, labelName, lineEditName, labelAlias, lineEditAlias,
             labelSex, labelBrithday, labelTel_2, lineEditPhone, labelMailbox, labelAllow, radioButtonAll,
             radioButtonFriend, radioButtonSecrecy})
        YaHei(w);
    stackedWidget->addWidget(editpage);
}

void Ui_UserInformationDialog::SetupCardPage()
{
    RoomUserInfo = Make<QWidget>(nullptr, "RoomUserInfo");
    verticalLayout_3 = MakeLayout<QVBoxLayout>("verticalLayout_3", 12, 0, 20, 0, 0);
    RoomUserInfo->setLayout(verticalLayout_3);
    auto row = [](const char *name) { return Row(name, 20, kDefault, 30, kDefault, kDefault); };
    auto cardEdit = [this](const char *name) {
        auto *edit = Make<QLineEdit>(RoomUserInfo, name);
        Width(edit, 131);
        edit->setMinimumHeight(25);
        return edit;
    };

    horizontalLayout = row("horizontalLayout");
    label_I = Make<QLabel>(RoomUserInfo, "label_I");
    horizontalLayout->addWidget(label_I);
    leRoomName = cardEdit("leRoomName");
    horizontalLayout->addWidget(leRoomName);
    labErr = Make<QLabel>(RoomUserInfo, "labErr");
    horizontalLayout->addWidget(labErr);
    horizontalLayout->addItem(Spacer());
    verticalLayout_3->addLayout(horizontalLayout);

    horizontalLayout_3 = row("horizontalLayout_3");
    label_II = Make<QLabel>(RoomUserInfo, "label_II");
    horizontalLayout_3->addWidget(label_II);
    conBoxRoomSex = Make<QComboBox>(RoomUserInfo, "conBoxRoomSex");
    Width(conBoxRoomSex, 131);
    conBoxRoomSex->setMinimumHeight(25);
    horizontalLayout_3->addWidget(conBoxRoomSex);
    horizontalLayout_3->addItem(Spacer());
    verticalLayout_3->addLayout(horizontalLayout_3);

    horizontalLayout_4 = row("horizontalLayout_4");
    label_III = Make<QLabel>(RoomUserInfo, "label_III");
    horizontalLayout_4->addWidget(label_III);
    leRoomPhone = cardEdit("leRoomPhone");
    horizontalLayout_4->addWidget(leRoomPhone);
    horizontalLayout_4->addItem(Spacer());
    verticalLayout_3->addLayout(horizontalLayout_4);

    horizontalLayout_5 = row("horizontalLayout_5");
    label_6 = Make<QLabel>(RoomUserInfo, "label_6");
    horizontalLayout_5->addWidget(label_6);
    leRoomEmial = cardEdit("leRoomEmial");
    horizontalLayout_5->addWidget(leRoomEmial);
    horizontalLayout_5->addItem(Spacer());
    verticalLayout_3->addLayout(horizontalLayout_5);

    horizontalLayout_6 = row("horizontalLayout_6");
    label_7 = Make<QLabel>(RoomUserInfo, "label_7");
    label_7->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    horizontalLayout_6->addWidget(label_7);
    plainTextEdit = Make<QPlainTextEdit>(RoomUserInfo, "plainTextEdit");
    Fixed(plainTextEdit, 330, 99);
    horizontalLayout_6->addWidget(plainTextEdit);
    verticalLayout_3->addLayout(horizontalLayout_6);
    verticalLayout_3->addItem(new QSpacerItem(20, 189, QSizePolicy::Minimum, QSizePolicy::Expanding));

    bottomWid = Make<QWidget>(RoomUserInfo, "bottomWid");
    horizontalLayout_8 = new QHBoxLayout(bottomWid);
    horizontalLayout_8->setObjectName(QStringLiteral("horizontalLayout_8"));
    horizontalLayout_8->addItem(Spacer());
    btnOk = Make<QPushButton>(bottomWid, "btnOk");
    Fixed(btnOk, 68, 25);
    horizontalLayout_8->addWidget(btnOk);
    btnCancle = Make<QPushButton>(bottomWid, "btnCancle");
    Fixed(btnCancle, 68, 25);
    horizontalLayout_8->addWidget(btnCancle);
    verticalLayout_3->addWidget(bottomWid);
    stackedWidget->addWidget(RoomUserInfo);
}

void Ui_UserInformationDialog::retranslateUi(UserInformationDialog *dialog)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("UserInformationDialog", text); };
    dialog->setWindowTitle(tr("个人资料"));
    labTitle->setText(tr("个人资料"));
    labelVip->setText(tr("LV32"));
    labAccount->setText(tr("账    号 ："));
    labSignal->setText(tr("个人签名 ："));
    baseInfo->setText(tr("   基本信息"));
    labName->setText(tr("姓    名 ："));
    labNick->setText(tr("昵     称 ："));
    labSex->setText(tr("性    别 ："));
    labAge->setText(tr("年     龄 ："));
    labbrid->setText(tr("生    日 ："));
    labWork->setText(tr("职    业 ："));
    labComm->setText(tr("   联系方式"));
    labPhone->setText(tr("手    机 ："));
    labTel->setText(tr("电    话 ："));
    labEmail->setText(tr("邮    箱 ："));
    labAddr->setText(tr("所 在 地 ："));
    labelNumber->setText(tr("账    号 ："));
    labelCode->setText(tr("0000000"));
    labeLautograph->setText(tr("个人签名 ："));
    labelName->setText(tr("姓      名 ："));
    labelAlias->setText(tr("昵      称 ："));
    labelSex->setText(tr("性      别 ："));
    labelBrithday->setText(tr("生      日 ："));
    label->setText(tr("职      业 ："));
    labelTel_2->setText(tr("手      机 ："));
    pushButtonTel->setText(tr("更换号码"));
    label_3->setText(tr("电      话 ："));
    labelMailbox->setText(tr("邮      箱 ："));
    pushButtonEmailbox->setText(tr("更换邮箱"));
    label_2->setText(tr("所  在  地："));
    labelAllow->setText(tr("联系信息允许："));
    radioButtonAll->setText(tr("完全公开"));
    radioButtonFriend->setText(tr("对好友可见"));
    radioButtonSecrecy->setText(tr("仅自己可见"));
    label_I->setText(tr("群中昵称："));
    labErr->setText(tr("群昵称不能为空！"));
    label_II->setText(tr("性      别："));
    label_III->setText(tr("电      话："));
    label_6->setText(tr("邮      箱："));
    label_7->setText(tr("备      注："));
    for (QLabel *empty :
         {lablePic, labelAliasTop, labID, labelLautographTop, labelLVIcon, labelTriangle, lanTextAcc,
          labTextName, lanTextNick, labTextSex, labTextAge, labTextBrid, labTextWork, labTextPhone,
          labTextTel, labTextEmail, labTextAddr, labelbirthday, labelAddress})
        empty->setText(QString());
    for (QPushButton *empty : {btnMin, pushButtonClose_2, btnEdit, pushButtonSave, pushButtonClose,
                               lineEditBrid, lineEditAddress, btnOk, btnCancle})
        empty->setText(QString());
}
