/*
 * Holds the pointers through which the profile window reaches its form. setupUi takes the window's
 * dialog and builds the widget tree on it, after which the window reads and writes the public
 * members directly. The private Setup methods divide that work into the header and the three
 * pages, and the pages share stackedWidget as their host. No value is stored here apart from the
 * pointers, so what the user typed lives in the widgets themselves.
 */
#pragma once

/* Forward declarations are enough because the class holds and passes pointers only. Code that
   calls a method on one of these members has to include the matching Qt header itself. */
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QVBoxLayout;
class QWidget;
class UserInformationDialog;

/**
 * @brief The profile window's form: a header with the head picture, name,
 * account and signature, a title tab, and three pages (view, edit, room
 * card). It only builds and arranges the widgets with their fixed texts;
 * the window fills values, list items and validators. Members in tree order.
 */
class Ui_UserInformationDialog
{
public:
    /* Each pointer starts as null, so no member may be used before setupUi has run. The class has
       no destructor and frees nothing: a widget is deleted by its Qt parent, and the pointer kept
       here dangles once that parent is gone. */
    QVBoxLayout *verticalLayout_8 = nullptr;
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout_7 = nullptr;
    QHBoxLayout *horizontalLayout_16 = nullptr;
    QPushButton *btnMin = nullptr;
    QPushButton *pushButtonClose_2 = nullptr;
    QHBoxLayout *hHeadPicLay = nullptr;
    QFrame *frame = nullptr;
    QLabel *lablePic = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *hNameAndIdLay = nullptr;
    QLabel *labelAliasTop = nullptr;
    QLabel *labID = nullptr;
    QLabel *labelLautographTop = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *labelLVIcon = nullptr;
    QLabel *labelVip = nullptr;
    QHBoxLayout *hTitleLay = nullptr;
    QWidget *widgetTitle = nullptr;
    QHBoxLayout *hFrameLay = nullptr;
    QWidget *widTitle = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QLabel *labTitle = nullptr;
    QWidget *widget_2 = nullptr;
    QVBoxLayout *verticalLayout_9 = nullptr;
    QHBoxLayout *hTranLay = nullptr;
    QLabel *labelTriangle = nullptr;
    /* Switching between viewing, editing and the room card means changing the current page of this
       widget. The header members above lie outside it and so stay visible on each page. */
    QStackedWidget *stackedWidget = nullptr;

    QWidget *showPage = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QHBoxLayout *hBtnLayII = nullptr;
    QPushButton *btnEdit = nullptr;
    QHBoxLayout *hAccLay = nullptr;
    QLabel *labAccount = nullptr;
    QLabel *lanTextAcc = nullptr;
    QHBoxLayout *hSigLay = nullptr;
    QLabel *labSignal = nullptr;
    /* A text browser, unlike the QLabel values around it: read-only, but able to wrap, scroll and
       select a long signature. Its setText guesses between plain and rich text, while setPlainText
       keeps the characters as they are. */
    QTextBrowser *labTextSig = nullptr;
    QLabel *baseInfo = nullptr;
    QHBoxLayout *hLay = nullptr;
    QHBoxLayout *hNameLay = nullptr;
    QLabel *labName = nullptr;
    QLabel *labTextName = nullptr;
    QHBoxLayout *hNickLay = nullptr;
    QLabel *labNick = nullptr;
    QLabel *lanTextNick = nullptr;
    QHBoxLayout *hLayI = nullptr;
    QHBoxLayout *hSexLay = nullptr;
    QLabel *labSex = nullptr;
    QLabel *labTextSex = nullptr;
    QHBoxLayout *hAgeLay = nullptr;
    QLabel *labAge = nullptr;
    QLabel *labTextAge = nullptr;
    QHBoxLayout *hBriLay = nullptr;
    QLabel *labbrid = nullptr;
    QLabel *labTextBrid = nullptr;
    QHBoxLayout *hWorkLay = nullptr;
    QLabel *labWork = nullptr;
    QLabel *labTextWork = nullptr;
    QLabel *labComm = nullptr;
    QHBoxLayout *hPhoneLay = nullptr;
    QLabel *labPhone = nullptr;
    QLabel *labTextPhone = nullptr;
    QHBoxLayout *hTelLay = nullptr;
    QLabel *labTel = nullptr;
    QLabel *labTextTel = nullptr;
    QHBoxLayout *hEmailLay = nullptr;
    QLabel *labEmail = nullptr;
    QLabel *labTextEmail = nullptr;
    QHBoxLayout *hAddrLay = nullptr;
    QLabel *labAddr = nullptr;
    QLabel *labTextAddr = nullptr;

    QWidget *editpage = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *hBtnLay = nullptr;
    QPushButton *pushButtonSave = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QVBoxLayout *vContentLay = nullptr;
    /* Several row layouts here repeat a view page name with _I added, such as hNameLay and
       hNameLay_I. The labels differ as little: labName belongs to the view page, labelName to this
       one. */
    QHBoxLayout *hAccLay_I = nullptr;
    QLabel *labelNumber = nullptr;
    QLabel *labelCode = nullptr;
    QHBoxLayout *hSigLay_I = nullptr;
    QLabel *labeLautograph = nullptr;
    QGridLayout *gSigLay = nullptr;
    /* QTextEdit has no maximum length property as QLineEdit has, so a limit on the signature has
       to be enforced by code that watches its text. */
    QTextEdit *textEditAutograph = nullptr;
    QHBoxLayout *hNameLay_I = nullptr;
    QLabel *labelName = nullptr;
    QGridLayout *gNameLay = nullptr;
    QLineEdit *lineEditName = nullptr;
    QLabel *labelAlias = nullptr;
    QGridLayout *gAliLay = nullptr;
    QLineEdit *lineEditAlias = nullptr;
    QHBoxLayout *hSexLay_I = nullptr;
    QLabel *labelSex = nullptr;
    /* Without items a QComboBox has current index -1. Adding the first item moves it to 0 and
       emits currentIndexChanged, so a slot bound to it also runs while the list is being filled. */
    QComboBox *comboBoxSex = nullptr;
    QLabel *labelBrithday = nullptr;
    QWidget *widgetShowOrHideBirth = nullptr;
    QGridLayout *gridLayoutBirth = nullptr;
    /* A push button in spite of its name: it reports clicked() and has no editing signals,
       validator or cursor. The same goes for lineEditAddress below. */
    QPushButton *lineEditBrid = nullptr;
    QLabel *labelbirthday = nullptr;
    QHBoxLayout *hBriLay_I = nullptr;
    QLabel *label = nullptr;
    QComboBox *comboBox = nullptr;
    QHBoxLayout *hPhoneLay_I = nullptr;
    QLabel *labelTel_2 = nullptr;
    QLineEdit *lineEditPhone = nullptr;
    QPushButton *pushButtonTel = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lineEditTel = nullptr;
    QHBoxLayout *hEmaiLay_I = nullptr;
    QLabel *labelMailbox = nullptr;
    QLineEdit *lineEditEmil = nullptr;
    QPushButton *pushButtonEmailbox = nullptr;
    QHBoxLayout *hCityLay = nullptr;
    QLabel *label_2 = nullptr;
    QWidget *widgetBtnShowOrHideAddress = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *labelAddress = nullptr;
    QPushButton *lineEditAddress = nullptr;
    QHBoxLayout *hConuLay = nullptr;
    QWidget *widgetAdress = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QHBoxLayout *horizontalLayout_9 = nullptr;
    QComboBox *comboBoxProvince = nullptr;
    QComboBox *comboBoxCity = nullptr;
    QHBoxLayout *horizontalLayout_10 = nullptr;
    QComboBox *comboBoxCounty = nullptr;
    QFrame *bottomFrame = nullptr;
    QHBoxLayout *horizontalLayout_7 = nullptr;
    QLabel *labelAllow = nullptr;
    /* Qt makes radio buttons with the same parent exclusive by default. Moving one of the three to
       another parent would let two be checked at once unless a QButtonGroup joins them. */
    QRadioButton *radioButtonAll = nullptr;
    QRadioButton *radioButtonFriend = nullptr;
    QRadioButton *radioButtonSecrecy = nullptr;

    QWidget *RoomUserInfo = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *label_I = nullptr;
    QLineEdit *leRoomName = nullptr;
    QLabel *labErr = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *label_II = nullptr;
    QComboBox *conBoxRoomSex = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *label_III = nullptr;
    QLineEdit *leRoomPhone = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLabel *label_6 = nullptr;
    QLineEdit *leRoomEmial = nullptr;
    QHBoxLayout *horizontalLayout_6 = nullptr;
    QLabel *label_7 = nullptr;
    QPlainTextEdit *plainTextEdit = nullptr;
    QWidget *bottomWid = nullptr;
    QHBoxLayout *horizontalLayout_8 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancle = nullptr;

    /** @brief Builds the tree on @p dialog, sets the texts, shows page 1 and binds slots by name. */
    void setupUi(UserInformationDialog *dialog);
    /** @brief The fixed texts; the other labels and buttons get empty texts. */
    void retranslateUi(UserInformationDialog *dialog);

private:
    /* SetupHeader receives the dialog, while the three page builders take no argument. They can
       reach the dialog only through members that were set before they run, so the order of the
       calls matters. */
    void SetupHeader(UserInformationDialog *dialog);
    void SetupViewPage();
    void SetupEditPage();
    void SetupCardPage();
};
